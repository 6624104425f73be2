/*
 * Renders the sample packages as one Markdown page: a fixed introduction, then a section per
 * package with its scenes nested inside. The text is assembled from strings by helpers that read
 * the Package and SceneGraph objects and change nothing, so the same content gives the same page.
 * Sections begin with a newline and end with one, which puts a blank line between neighbours when
 * they are simply appended.
 */
#include "samples_doc.h"

#include <sstream>

#include "json_text.h"

namespace samples {
namespace {

// Inserted as it stands, not passed through wrapped(), so its line breaks and the indented command
// survive.
constexpr const char* kIntro = R"(# Sample scene packages

The packages in `assets/samples/` are written by the generator `tools/make_samples`, and so is
this page: edit neither by hand. Regenerate both with

    cmake --build <build dir> --target samples

The test `Samples.GeneratorReproducesCommittedFiles` fails when the committed files differ from
what the generator writes; `Samples.KhronosValidatorReportsNoErrors` runs the Khronos glTF
Validator over every package (`./vz setup` installs it into `node_modules/`).

Every sample scene carries a `SceneLoader` on the object "SceneLoader", so a host can go on
loading from any of them. Node names are unique within a scene: commands address objects by
name, references and `dump` by path from the scene root. The scenes declare only components that
exist and fields they register, so the package check (`vzviewer --check`) finds nothing to report;
where a component is still to come, a scene holds the objects it will sit on.
Meshes become renderers by themselves and are not declared; the Components column marks them
as *mesh*. Each scene's second table lists every field value its components declare, in the
package's JSON form; fields left out keep the component's defaults.

`wrap.png` is a 64 x 64 film image for the wrap command (`SetPPF`, `LoadUVTexture`), which loads
files by their path on the device: a session script sends it with `sendpath`.
)";

// Counted in bytes, so a character of several UTF-8 bytes takes up several columns.
constexpr size_t kWidth = 100;

// Paragraphs (separated by blank lines) filled to the page width.
std::string wrapped(const std::string& text) {
    // Single line breaks in the text count as spaces, and runs of blank lines collapse into one
    // paragraph break. With column at 95, a word of four bytes still fits, as 95 + 1 + 4 is 100,
    // while one of five starts a new line. A word longer than the width stands on a line of its
    // own, uncut.
    std::string out;
    size_t column = 0;
    bool paragraphEnded = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            // Blank lines before the first word are dropped. The break is written only when
            // another word follows, so trailing blank lines leave no trace.
            paragraphEnded = !out.empty();
            continue;
        }
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (paragraphEnded) {
                out += "\n\n";
                column = 0;
                paragraphEnded = false;
            } else if (column && column + 1 + word.size() > kWidth) {
                out += '\n';
                column = 0;
            } else if (column) {
                out += ' ';
                ++column;
            }
            out += word;
            column += word.size();
        }
    }
    return out + "\n";
}

// The quote goes on both sides of each item: a and b with a backtick give `a`, `b`. An empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& items, const std::string& quote) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + quote + items[i] + quote;
    return out;
}

// Dereferences the type without a check because SceneNode::with() puts one in each component it
// declares.
std::string componentsOf(const SceneNode& n) {
    std::vector<std::string> types;
    for (auto& c : n.components()) types.push_back("`" + *c.member("type")->asString() + "`");
    if (n.hasMesh()) types.push_back("*mesh*");
    // The entries already carry their own code or emphasis marks, so no quote is added.
    return joined(types, "");
}

// Joined with semicolons because the notes themselves may contain commas. A node with the note
// "fade mask" that is switched off reads "fade mask; inactive".
std::string notesOf(const SceneNode& n) {
    std::vector<std::string> notes;
    if (!n.noteText().empty()) notes.push_back(n.noteText());
    if (!n.active()) notes.push_back("inactive");
    if (!n.tagText().empty()) notes.push_back("tag \"" + n.tagText() + "\"");
    std::string out;
    for (size_t i = 0; i < notes.size(); ++i) out += (i ? "; " : "") + notes[i];
    return out;
}

// A table cell holding text as code: a bar would end the cell.
std::string codeCell(const std::string& text) {
    std::string out = "`";
    for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
    return out + "`";
}

// Every field value the scene's components declare, as the package holds it.
std::string fieldsSection(const SceneGraph& scene) {
    std::string rows;
    for (const SceneNode* n : scene.preorder())
        for (auto& c : n->components()) {
            const std::string type = *c.member("type")->asString();
            for (auto& [name, value] : *c.member("fields")->asObject())
                rows += "| `" + n->path() + "` | `" + type + "` | `" + name + "` | " +
                        codeCell(jsonLine(value)) + " |\n";
        }
    // Components without fields add no rows; if none has a field, the heading and the table header
    // are left out as well.
    if (rows.empty()) return "";
    return "\nField values:\n\n| Path | Component | Field | Value |\n|---|---|---|---|\n" + rows;
}

std::string sceneSection(const SceneGraph& scene) {
    std::string out = "\n### Scene `" + scene.name() + "`\n\n";
    // wrapped() ends its last line, and the second newline leaves a blank line before the table.
    if (!scene.description().empty()) out += wrapped(scene.description()) + "\n";
    out += "| Path | Components | Notes |\n|---|---|---|\n";
    for (const SceneNode* n : scene.preorder())
        out += "| `" + n->path() + "` | " + componentsOf(*n) + " | " + notesOf(*n) + " |\n";
    return out + fieldsSection(scene);
}

std::string packageSection(const Package& pkg) {
    std::vector<std::string> scenes;
    for (auto& s : pkg.scenes()) scenes.push_back(s->name());
    std::string out = "\n## `" + pkg.fileName() + ".gltf`\n\n";
    // The blank lines inside this text make wrapped() start new paragraphs. It breaks only at
    // whitespace, so a name without spaces is never split.
    out += wrapped(
        "Buffer `" + pkg.fileName() + ".bin`. Scenes: " + joined(scenes, "`") +
        " (the first is the default scene).\n\nMaterials: " + joined(pkg.materialNames(), "`") +
        ".\n\nAnimation clips: " + joined(pkg.clipNames(), "`") + ".");
    for (auto& s : pkg.scenes()) out += sceneSection(*s);
    return out;
}

}  // namespace

// Packages appear in the order given, and the pointers must not be null. The listing reads what
// was added to each package and does not depend on write().
std::string samplesListing(const std::vector<const Package*>& packages) {
    std::string out = kIntro;
    for (const Package* p : packages) out += packageSection(*p);
    return out;
}

}  // namespace samples
