// The script language and the trace format, as `vzviewer --help` prints them.
#include "vzviewer/session_runner.h"

namespace vzviewer {

// Holds the whole help text in one raw string literal, so its quotes and line breaks stand as
// typed and the text may hold any characters except a closing parenthesis directly followed by a
// double quote, which would end it. The header's extern declaration, included above, gives this
// const pointer external linkage; without it the name would be local to this source and other
// users would not link. The text repeats values kept elsewhere by hand: the pan range of 100000 is
// SessionRunner::kMaxViewShift and the default frame delta of 1/60 is the initial dt_, so a change
// there needs one here too.
const char* const kUsage =
    R"(usage: vzviewer [--window] [--snapshots <folder>] [--strict] [--summary]
                [--record <file.vzs>] [script | -]
       vzviewer --check <package>
       vzviewer --commands [type]
Runs a host session: reads the script (stdin without an argument or with "-") line by line
and prints what happens, one line each, starting with "[<frame>] " (the engine's frame counter
when the line is written). The session starts in the base scene "Base" (scene 0), whose
object "SceneLoader" takes the host's LoadScene, UnLoadScene and UnLoadAllScene.
With --check, validates a scene package instead: prints every problem, with its node path,
then a "warning: " line for each scene that has no usable camera of its own (opened, it would
draw nothing), then "ok" when there is no problem (warnings leave the exit status alone). With --commands, lists the operations and fields of every
component type (or of one), with what each takes: "<Type>.<name> operation text|none" and
"<Type>.<name> field <kind>".

  --window             show the viewer in a desktop window (needs an X display) that steps
                       frames at the display's target frame rate (60 by default), each one
                       step of 1/rate seconds, and draws those in which something drawn
                       changed; dragging, the wheel and keys there
                       are mouse, scroll and key lines, and resizing it sets the display's
                       resolution; a right or middle drag pans the picture (pan lines). Its
                       own keys: H or F1 shows and hides its help, Esc or Q quits, R reopens
                       the scene (a reload line), Home or 0 undoes the pan (a view reset
                       line), F12 writes a screenshot (vzviewer-<n>.png, resolved as snapshot
                       paths are) and prints its path; its title names the active scene. The script runs first, then lines
                       typed on stdin run while the window is open; the end of stdin leaves
                       it open, closing it ends the program
  --snapshots <folder> relative snapshot paths resolve against folder
  --strict             exit with 1 when a script line failed (see error lines below)
  --record <file.vzs>  write what the session did as a script that replays it: every line run
                       (the script's and those typed on stdin), the window's drags, wheel and
                       keys as mouse, scroll and key lines, its pans as pan and view lines, and its frames as dt and frames
                       lines; replayed without --window, it writes the same trace
  --summary            end with "summary: " lines: the scenes opened, the commands sent, the
                       snapshots written and the count of error lines and failed script lines

Script lines ('#' starts a comment line; blank lines are ignored):
  scene <name>                      close the open scenes and open a built-in scene
  load <package> <scene>            load a scene package and open one of its scenes, as the
                                    host's LoadScene does, running frames until it has opened;
                                    the scene name is the rest of the line; a relative package
                                    path is relative to the script's folder (to the working
                                    directory for stdin)
  reload                            open the active scene afresh from where it came from (its
                                    package or the built-in scenes), running frames until it has
                                    opened: every part and view as at its start
  check <package>                   validate a scene package: one "check: <problem>" line per
                                    problem, then one "check: warning: <text>" line per scene
                                    without a usable camera, then "check: ok" when there is no
                                    problem
  send <object> <operation> [text]  queue a host command; the text is the rest of the line
                                    after one space, kept as is (it may be empty or hold
                                    spaces); without it the operation gets no text
  sendpath <object> <operation> <path>
                                    queue a host command whose text is a file's absolute
                                    path, a relative one resolved as for load (device paths)
  dt <seconds>                      frame delta, greater than 0 (default 1/60)
  timescale <x>                     engine time scale, 0 or more
  frames <n>                        advance n frames
  step <seconds>                    advance frames of dt until that much session time has
                                    passed (time scale aside: it counts unscaled time)
  dump <path-or-name>               print the object's state; a text with '/' is a path from
                                    the scene root, a bare name the first object of that name
                                    (inactive ones included); a particle system adds whether
                                    it plays and emits, and its particle count (and a toggle
                                    or text field, their lines below)
  touch <id> <phase> <x> <y>        a touch event: finger id, phase (began, moved, stationary,
                                    ended or cancelled), screen position in pixels from the
                                    bottom-left corner
  mouse <x> <y> [down|up]           the pointer moves there, then the primary button goes down
                                    or up
  scroll <delta>                    wheel travel ("Mouse ScrollWheel"), positive away
  key <name>                        a key press ("p", "escape", ...)
  pan <dx> <dy>                     move the picture drawn by dx, dy pixels (x right, y up;
                                    they add up, each axis within 100000): a lens shift of the
                                    camera drawn that no scene component sees (the camera, its
                                    rays and screen-space canvases stay); from the next frame
                                    drawn (a snapshot draws one)
  view reset                        undo every pan: the picture of the scene's own camera
  click <x> <y>                     the pointer moves there and the primary button goes down
                                    and up: a press in the next frame, the release (and an
                                    interface control's click) in the one after
  type <text>                       the text after "type " as typed characters, for the
                                    focused text field ("backspace" and "return" are keys)
  note <text>                       print "note: <text>" (say what the next lines show, such as
                                    a bad input sent on purpose)
  commands <object-or-type>         list what the object's components (or a component type)
                                    take, as --commands does, each line after "commands: "
  snapshot <file.png>               draw the current frame at the display's size and write it
                                    as a PNG; a relative path resolves as for load (or against
                                    the --snapshots folder); a frame that cannot be drawn or
                                    written is an error line. Without --window the first one
                                    starts a headless renderer, and each one counts as a render
                                    for the post-render notification, as a drawn frame does

Input lines, like sent commands, take effect at the start of the next frame, in order; a touch
that begins and ends before that frame shows as began in it and as ended in the one after.
Touches and the mouse (from its first mouse line on) are the pointers of the interface's
pointer-enter and pointer-exit events, which run in the same frame.

A sent command is queued and runs at the start of the next frame: it takes effect in the next
"frames" or "step", and what it writes carries the number of the frame before. Commands still
queued when the script ends never run.

Trace lines:
  host: <text>                      a message to the host
  activity: <method>(<text>)        a call on the host activity
  log: <text>, error: <text>        the viewer's log; a bad script line writes
                                    "error: line <n>: <reason>" and the run goes on
  node <path> active=<0|1> pos=<x>,<y>,<z> rot=<x>,<y>,<z> scale=<x>,<y>,<z>
                                    a dump: local values, Euler degrees
  aim h=<pan> v=<tilt> dist=<distance> fov=<fov> prio=<priority> live=<0|1>
                                    after the node line of a virtual camera: its aim, framing
                                    distance, lens and priority, and whether the brain of the
                                    main camera shows it (or blends with it)
  image color=<r>,<g>,<b>,<a> sprite=<name or ->
                                    after the node line of an interface image: its colour
                                    and the name of the sprite it shows
  text color=<r>,<g>,<b>,<a>        after those of an interface text: its colour (a fade shows
                                    in the alpha, a size change in the node's scale)
  particles playing=<0|1> emitting=<0|1> count=<n>
                                    after those of a particle system: whether it plays, emits,
                                    and how many particles live
  toggle on=<0|1>                   after those of an interface toggle: whether it is on
  field focused=<0|1> text=<text>   after those of an interface text field: whether it has
                                    the focus, and what it holds
  note: <text>, commands: <line>    what note and commands lines print

Error lines: each names the script line it comes from as "error: line <n>: ", whether the
line itself is wrong or the viewer failed doing it (a package that cannot be read, a command
that fails when it runs); a line that cannot do its job (a bad directive or number, a package
that cannot be read or a scene that cannot open, a snapshot that fails) counts as failed for
--strict; a sent command that fails does not, nor a problem of a scene that opens: those
error lines are the viewer's answer. Error lines the viewer writes while frames run without a
command behind them (a routine, a tween) name no line.

Exit status: 0 after a complete run, 2 when the script cannot be opened or the arguments are
wrong, 1 when --window finds no X display or, with --strict, when a script line failed; with
--check, 0 when the package has no problems and 1 when it has.
)";

}  // namespace vzviewer
