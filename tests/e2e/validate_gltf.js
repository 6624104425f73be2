// Runs the Khronos glTF Validator over the packages named on the command line. Prints each error
// and warning, then one line "errors <count> <file>" per package; exits 2 when a package cannot
// be validated at all.
'use strict';
const fs = require('fs');
const path = require('path');

const validator = require(path.join(__dirname, '..', '..', 'node_modules', 'gltf-validator'));
const severities = ['error', 'warning'];

async function validate(file) {
  const folder = path.dirname(file);
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
    uri: path.basename(file),
    externalResourceFunction: (uri) =>
      fs.promises.readFile(path.join(folder, decodeURIComponent(uri))).then((b) => new Uint8Array(b)),
  });
  for (const m of report.issues.messages) {
    if (m.severity < severities.length)
      console.log(`${severities[m.severity]} ${file} ${m.code} ${m.pointer || ''}: ${m.message}`);
  }
  console.log(`errors ${report.issues.numErrors} ${file}`);
}

(async () => {
  for (const file of process.argv.slice(2)) await validate(file);
})().catch((e) => {
  console.log(`cannot validate: ${e}`);
  process.exit(2);
});
