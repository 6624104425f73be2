package com.vz.viewer.jnitest;

import com.velmoran.oc.rvb.lib.viewer.ViewerPlayerPlugin;
import com.vz.viewer.NativeViewer;
import com.vz.viewer.ViewerListener;
import java.awt.image.BufferedImage;
import java.io.FileInputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;

/**
 * Drives the viewer as a view: an offscreen surface, frames on the host's frame clock, touches,
 * pixels read back and compared with the session runner's snapshots of the same session, surfaces
 * detached and attached again, commands from many threads while frames render, packages read from
 * a descriptor, and every misuse of the view API. Arguments: the sample package, a scratch folder
 * and the session runner. Exits with 1 on any failed check.
 */
public final class SurfaceTest {
    private static final int W = 320;
    private static final int H = 180;
    private static final long FRAME_NANOS = 1_000_000_000L / 60;
    private static final int MAX_FRAMES = 600;
    private static final int SETTLE_FRAMES = 120;
    // The renderer tests' tolerance: a few levels per channel, and edges.
    private static final int CHANNEL_TOLERANCE = 24;
    private static final double DIFFERING_SHARE = 0.02;
    // The surface drag, one event a frame: down, moves to the left and down the surface (x, y in
    // surface pixels, y down), up where the last move ended. The tilt follows slowly (its speed is
    // a hundredth of the pan's), so the drag is long enough for a wrong vertical to show.
    private static final int DRAG_MOVES = 16;
    private static final float[][] DRAG = drag();
    private static final String[] PHASES = {"began", "moved", "ended"};

    private static float[][] drag() {
        float[][] events = new float[DRAG_MOVES + 2][];
        for (int i = 0; i <= DRAG_MOVES; ++i) events[i] = new float[] {240 - 8 * i, 20 + 8 * i};
        events[DRAG_MOVES + 1] = events[DRAG_MOVES];
        return events;
    }

    // 0 began, 1 moved, 2 ended.
    private static int phaseOf(int event) {
        return event == 0 ? 0 : event == DRAG.length - 1 ? 2 : 1;
    }

    private static int failures;
    private static boolean drawing; // false when the renderer fell back to drawing nothing
    private static long clock;
    private static final List<String> delivered = new ArrayList<>(); // what frames() took

    public static void main(String[] args) throws Exception {
        Path sample = Paths.get(args[0]);
        Path work = Paths.get(args[1]);
        Path runner = Paths.get(args[2]);
        keepsTheSceneAcrossSurfaceCycles(sample); // finds out whether the renderer draws
        rendersAsTheSessionRunnerAndFollowsTouch(sample, work, runner);
        takesCommandsFromManyThreadsWhileRendering(sample);
        opensPackagesFromADescriptor(sample, work);
        refusesMisuse(work);
        closesOnAnotherThreadThanTheRenderers();
        System.out.println(failures == 0 ? "JNI surface test passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void rendersAsTheSessionRunnerAndFollowsTouch(Path sample, Path work, Path runner)
        throws Exception {
        Path still = work.resolve("runner-still.png");
        Path dragged = work.resolve("runner-dragged.png");
        runSession(runner, work, sample, still, dragged);
        try (NativeViewer viewer = new NativeViewer()) {
            viewer.attachOffscreen(W, H);
            openShowroom(viewer, sample, "Gen1Showroom");
            frames(viewer, SETTLE_FRAMES);
            if (!drawing) {
                System.out.println("no renderer here: the pictures are not compared");
                return;
            }
            NativeViewer.Frame atRest = viewer.readPixels();
            check(atRest.width() == W && atRest.height() == H,
                "the frame is the surface's size: " + atRest.width() + "x" + atRest.height());
            compare(atRest, still, "the picture at rest");
            final int[] actions = {
                NativeViewer.ACTION_DOWN, NativeViewer.ACTION_MOVE, NativeViewer.ACTION_UP};
            for (int i = 0; i < DRAG.length; ++i) {
                viewer.touch(0, actions[phaseOf(i)], DRAG[i][0], DRAG[i][1]);
                frames(viewer, 1);
            }
            frames(viewer, 60);
            NativeViewer.Frame afterDrag = viewer.readPixels();
            check(differingShare(atRest, afterDrag) > 0.05, "the drag turns the view");
            compare(afterDrag, dragged, "the picture after the drag");
        }
    }

    // The same session through the session runner: the display at the surface's size, the same
    // frames, the drag in screen pixels (y up).
    private static void runSession(Path runner, Path work, Path sample, Path still, Path dragged)
        throws Exception {
        StringBuilder script = new StringBuilder();
        script.append("load ").append(sample).append(" Gen1Showroom\n");
        script.append("send APIControl SetResolution ")
            .append(W)
            .append(',')
            .append(H)
            .append('\n');
        script.append("frames ").append(SETTLE_FRAMES + 1).append('\n');
        script.append("snapshot ").append(still).append('\n');
        for (int i = 0; i < DRAG.length; ++i) {
            script.append("touch 0 ")
                .append(PHASES[phaseOf(i)])
                .append(' ')
                .append((int) DRAG[i][0])
                .append(' ')
                .append(H - (int) DRAG[i][1])
                .append("\nframes 1\n");
        }
        script.append("frames 60\nsnapshot ").append(dragged).append('\n');
        Path file = work.resolve("session.vzs");
        Files.write(file, script.toString().getBytes(StandardCharsets.UTF_8));
        Process run = new ProcessBuilder(runner.toString(), file.toString())
                          .redirectErrorStream(true)
                          .redirectOutput(work.resolve("session.out").toFile())
                          .start();
        check(run.waitFor(300, TimeUnit.SECONDS) && run.exitValue() == 0,
            "the session runner ran the script");
    }

    static void keepsTheSceneAcrossSurfaceCycles(Path sample) {
        try (NativeViewer viewer = new NativeViewer()) {
            Collector listener = new Collector();
            viewer.setListener(listener);
            delivered.clear();
            viewer.attachOffscreen(W, H);
            openShowroom(viewer, sample, "Gen2Showroom");
            viewer.send("APIControl", "getSystemInfo", null);
            viewer.send("APIControl", "ControlLFDoor", "1");
            frames(viewer, SETTLE_FRAMES);
            String info = listener.messageStarting("SystemInfo:info:");
            drawing = info != null && !info.contains("\"graphicsDeviceName\":\"Headless\"");
            check(drawing || (info != null && !rendererRequired()),
                "the attached renderer reports its device: " + info);
            check(listener.messages.equals(delivered),
                "the listener has every message the plugin class has");
            String state = fetchState(viewer);
            NativeViewer.Frame before = drawing ? viewer.readPixels() : null;
            long rssAfterWarmUp = 0;
            final int cycles = 100;
            for (int cycle = 0; cycle < cycles; ++cycle) {
                viewer.detachSurface();
                frames(viewer, 1);
                viewer.attachOffscreen(W / 2, H / 2);
                viewer.resize(W, H);
                viewer.pause();
                frames(viewer, 1);
                viewer.resume();
                frames(viewer, 1);
                if (cycle == 9) rssAfterWarmUp = residentKiB();
            }
            long growth = residentKiB() - rssAfterWarmUp;
            System.out.println("resident size over 90 surface cycles: " + growth + " KiB more");
            check(growth < 16 * 1024, "memory stays flat over the cycles: grew " + growth + " KiB");
            check(state.startsWith("VR:FetchDone:") && fetchState(viewer).equals(state),
                "the scene's state outlives the cycles: " + state);
            if (before != null)
                check(differingShare(before, viewer.readPixels()) <= DIFFERING_SHARE,
                    "the picture outlives the cycles");
        }
    }

    static void takesCommandsFromManyThreadsWhileRendering(Path sample) throws Exception {
        final int threads = 8;
        final int perThread = 50;
        try (NativeViewer viewer = new NativeViewer()) {
            viewer.attachOffscreen(W, H);
            openShowroom(viewer, sample, "Gen2Showroom");
            CountDownLatch go = new CountDownLatch(1);
            CountDownLatch done = new CountDownLatch(threads);
            List<Throwable> thrown = Collections.synchronizedList(new ArrayList<>());
            for (int t = 0; t < threads; ++t) {
                final int finger = t;
                new Thread(() -> {
                    try {
                        go.await();
                        for (int i = 0; i < perThread; ++i) {
                            viewer.send("APIControl", "FetchState", "");
                            viewer.touch(finger,
                                i == 0 ? NativeViewer.ACTION_POINTER_DOWN
                                       : NativeViewer.ACTION_MOVE,
                                10 + i, 20);
                        }
                        viewer.touch(finger, NativeViewer.ACTION_POINTER_UP, 60, 20);
                    } catch (Throwable e) {
                        thrown.add(e);
                    } finally {
                        done.countDown();
                    }
                }).start();
            }
            go.countDown();
            List<String> answers = new ArrayList<>();
            while (done.getCount() > 0) answers.addAll(frames(viewer, 1));
            answers.addAll(frames(viewer, 2));
            long fetched = answers.stream().filter(t -> t.startsWith("VR:FetchDone:")).count();
            check(thrown.isEmpty(), "no sending thread failed: " + thrown);
            check(fetched == threads * perThread, "every FetchState answered: " + fetched);
        }
    }

    static void opensPackagesFromADescriptor(Path sample, Path work) throws Exception {
        byte[] glb = glbOf(sample);
        byte[] junk = "not a package, only bytes around it".getBytes(StandardCharsets.US_ASCII);
        Path archive = work.resolve("archive.bin");
        try (var out = Files.newOutputStream(archive)) {
            out.write(junk);
            out.write(glb);
            out.write(junk);
        }
        try (NativeViewer viewer = new NativeViewer();
             FileInputStream in = new FileInputStream(archive.toFile())) {
            Collector listener = new Collector();
            viewer.setListener(listener);
            frames(viewer, 1);
            check(viewer.openPackage(in.getFD(), junk.length, glb.length, "archive/vehicle.glb"),
                "the package inside the archive opens");
            viewer.send("SceneLoader", "LoadScene", "archive/vehicle.glb|Gen2Showroom");
            check(framesUntil(viewer, "SceneLoader:loaded:Gen2Showroom"),
                "its scene loads by the package's name");
            check(!viewer.openPackage(in.getFD(), 0, junk.length, "archive/junk.glb"),
                "bytes that are no package do not open");
            check(listener.diagnostics.stream().anyMatch(d -> d.contains("junk.glb")),
                "the listener hears why: " + listener.diagnostics);
            viewer.setListener(new ViewerListener() {
                @Override
                public void onDiagnostic(String text) {
                    throw new IllegalStateException("listener refused " + text);
                }
            });
            check(!viewer.openPackage(in.getFD(), 1, junk.length, "archive/junk2.glb"),
                "a listener that throws does not reach the caller");
            ViewerPlayerPlugin.take();
        }
    }

    // The renderer is made and used on one thread; the close comes from another, once that thread
    // is done with the viewer.
    static void closesOnAnotherThreadThanTheRenderers() throws Exception {
        NativeViewer viewer = new NativeViewer();
        List<Throwable> thrown = Collections.synchronizedList(new ArrayList<>());
        Thread render = new Thread(() -> {
            try {
                viewer.attachOffscreen(W, H);
                frames(viewer, 3);
            } catch (Throwable e) {
                thrown.add(e);
            }
        });
        render.start();
        render.join();
        checkThrows(IllegalStateException.class,
            () -> frames(viewer, 1), "a frame from another thread than the renderer's");
        viewer.close();
        check(thrown.isEmpty(), "the render thread's calls pass: " + thrown);
        ViewerPlayerPlugin.take();
    }

    static void refusesMisuse(Path work) throws Exception {
        Path small = work.resolve("small.bin");
        Files.write(small, new byte[100]);
        NativeViewer viewer = new NativeViewer();
        try (FileInputStream in = new FileInputStream(small.toFile())) {
            Class<? extends Throwable> state = IllegalStateException.class;
            Class<? extends Throwable> argument = IllegalArgumentException.class;
            Class<? extends Throwable> nul = NullPointerException.class;
            checkThrows(state, () -> viewer.resize(W, H), "resize before attach");
            checkThrows(state,
                () -> viewer.touch(0, NativeViewer.ACTION_DOWN, 1, 1), "touch before attach");
            checkThrows(state, viewer::readPixels, "readPixels before attach");
            checkThrows(nul, () -> viewer.attachSurface(null, W, H), "null surface");
            checkThrows(
                state, () -> viewer.attachSurface(new Object(), W, H), "a Surface off Android");
            checkThrows(argument, () -> viewer.attachWindow(0, W, H), "window handle 0");
            checkThrows(argument, () -> viewer.attachOffscreen(-1, H), "negative width");
            checkThrows(argument, () -> viewer.attachOffscreen(W, 0), "zero height");
            checkThrows(argument,
                ()
                    -> viewer.openPackage(in.getFD(), 50, 51, "p"),
                "a descriptor range past the file's end");
            checkThrows(
                argument, () -> viewer.openPackage(in.getFD(), -1, 10, "p"), "a negative offset");
            checkThrows(nul, () -> viewer.openPackage(null, 0, 10, "p"), "null descriptor");
            checkThrows(nul, () -> viewer.openPackage(in.getFD(), 0, 10, null), "null name");
            viewer.detachSurface(); // without a surface: nothing to do
            viewer.attachOffscreen(W, H);
            checkThrows(state, () -> viewer.attachOffscreen(W, H), "a second attach");
            checkThrows(argument, () -> viewer.resize(W, -H), "negative resize");
            for (int id : new int[] {-1, 32, Integer.MAX_VALUE})
                checkThrows(argument,
                    () -> viewer.touch(id, NativeViewer.ACTION_DOWN, 1, 1), "pointer id " + id);
            checkThrows(argument, () -> viewer.touch(0, 4, 1, 1), "an unknown action");
            checkThrows(argument,
                ()
                    -> viewer.touch(0, NativeViewer.ACTION_MOVE, Float.NaN, 1),
                "a position that is not a number");
            checkThrows(state, viewer::readPixels, "readPixels before any frame");
            int[] ids = {4, 9};
            float[] xs = {10, 20};
            float[] ys = {30, 40};
            check(viewer.touchEvent(NativeViewer.ACTION_DOWN, 0, 1, ids, xs, ys)
                    && viewer.touchEvent(NativeViewer.ACTION_POINTER_DOWN, 1, 2, ids, xs, ys)
                    && viewer.touchEvent(NativeViewer.ACTION_MOVE, 0, 2, ids, xs, ys)
                    && viewer.touchEvent(NativeViewer.ACTION_CANCEL, 0, 2, ids, xs, ys),
                "motion events reach the touches");
            check(!viewer.touchEvent(7, 0, 1, ids, xs, ys), "a hover is no touch");
            frames(viewer, 1);
            viewer.close();
            Call[] afterClose = {()
                                     -> viewer.renderFrame(0),
                ()
                    -> viewer.attachOffscreen(W, H),
                ()
                    -> viewer.resize(W, H),
                viewer::detachSurface, viewer::pause, viewer::resume, viewer::readPixels,
                ()
                    -> viewer.touch(0, NativeViewer.ACTION_DOWN, 1, 1),
                () -> viewer.setListener(null), () -> viewer.openPackage(in.getFD(), 0, 10, "p")};
            for (Call call : afterClose) checkThrows(state, call, "a call after close");
        }
        ViewerPlayerPlugin.take();
    }

    // Gen1Showroom's APIControl takes SetResolution, which the session runner needs to draw at
    // the surface's size; Gen2Showroom's answers FetchState with the scene's state.
    private static void openShowroom(NativeViewer viewer, Path sample, String scene) {
        framesUntil(viewer, "SceneLoader:loaded:Base");
        viewer.send("SceneLoader", "LoadScene", sample + "|" + scene);
        check(framesUntil(viewer, "SceneLoader:loaded:" + scene), scene + " opens");
        if (scene.equals("Gen1Showroom")) viewer.send("APIControl", "SetResolution", W + "," + H);
    }

    private static String fetchState(NativeViewer viewer) {
        viewer.send("APIControl", "FetchState", "");
        return frames(viewer, 1)
            .stream()
            .filter(t -> t.startsWith("VR:FetchDone:"))
            .findFirst()
            .orElse("no answer");
    }

    // Frames on a 60 Hz clock; the messages they sent.
    private static List<String> frames(NativeViewer viewer, int count) {
        for (int i = 0; i < count; ++i) viewer.renderFrame(clock += FRAME_NANOS);
        List<String> sent = texts(ViewerPlayerPlugin.take());
        delivered.addAll(sent);
        return sent;
    }

    private static boolean framesUntil(NativeViewer viewer, String wanted) {
        for (int frame = 0; frame < MAX_FRAMES; ++frame)
            if (frames(viewer, 1).contains(wanted)) return true;
        return false;
    }

    // The sample as one binary package: the JSON without the buffer's file, then the buffer.
    private static byte[] glbOf(Path sample) throws Exception {
        String json = Files.readString(sample).replace("\"uri\": \"vehicle.bin\", ", "");
        byte[] text = pad(json.getBytes(StandardCharsets.UTF_8), (byte) ' ');
        byte[] bin = pad(Files.readAllBytes(sample.resolveSibling("vehicle.bin")), (byte) 0);
        var out = java.nio.ByteBuffer.allocate(12 + 8 + text.length + 8 + bin.length)
                      .order(java.nio.ByteOrder.LITTLE_ENDIAN);
        out.putInt(0x46546C67).putInt(2).putInt(out.capacity());
        out.putInt(text.length).putInt(0x4E4F534A).put(text);
        out.putInt(bin.length).putInt(0x004E4942).put(bin);
        return out.array();
    }

    private static byte[] pad(byte[] bytes, byte with) {
        byte[] padded = java.util.Arrays.copyOf(bytes, (bytes.length + 3) / 4 * 4);
        java.util.Arrays.fill(padded, bytes.length, padded.length, with);
        return padded;
    }

    private static void compare(NativeViewer.Frame frame, Path png, String what) throws Exception {
        BufferedImage image = ImageIO.read(png.toFile());
        if (image == null || image.getWidth() != frame.width()
            || image.getHeight() != frame.height()) {
            check(false, what + ": the runner's snapshot " + png + " is missing or another size");
            return;
        }
        byte[] rgba = new byte[frame.rgba().length];
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x) {
                int argb = image.getRGB(x, y);
                int at = (y * image.getWidth() + x) * 4;
                rgba[at] = (byte) (argb >> 16);
                rgba[at + 1] = (byte) (argb >> 8);
                rgba[at + 2] = (byte) argb;
                rgba[at + 3] = (byte) (argb >>> 24);
            }
        double share = differingShare(frame, new NativeViewer.Frame(W, H, rgba));
        System.out.println(what + ": " + share + " of the pixels differ from the runner's");
        check(share <= DIFFERING_SHARE,
            what + " matches the session runner's: " + share + " of the pixels differ");
    }

    private static double differingShare(NativeViewer.Frame a, NativeViewer.Frame b) {
        if (a.rgba().length != b.rgba().length) return 1;
        int differing = 0;
        for (int at = 0; at < a.rgba().length; at += 4)
            for (int c = 0; c < 4; ++c)
                if (Math.abs((a.rgba()[at + c] & 0xff) - (b.rgba()[at + c] & 0xff))
                    > CHANNEL_TOLERANCE) {
                    ++differing;
                    break;
                }
        return differing / (double) (a.rgba().length / 4);
    }

    private static long residentKiB() {
        try {
            for (String line : Files.readAllLines(Paths.get("/proc/self/status")))
                if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        } catch (Exception e) {
            check(false, "cannot read the resident size: " + e);
        }
        return 0;
    }

    private static boolean rendererRequired() {
        return "1".equals(System.getenv("VZ_REQUIRE_RENDERER"));
    }

    private static List<String> texts(List<ViewerPlayerPlugin.Message> messages) {
        List<String> texts = new ArrayList<>();
        for (ViewerPlayerPlugin.Message m : messages) texts.add(m.text);
        return texts;
    }

    // Messages and diagnostics as the listener hears them.
    private static final class Collector implements ViewerListener {
        final List<String> messages = new ArrayList<>();
        final List<String> diagnostics = new ArrayList<>();

        @Override
        public void onMessage(String message) {
            messages.add(message);
        }

        @Override
        public void onDiagnostic(String text) {
            diagnostics.add(text);
        }

        String messageStarting(String prefix) {
            return messages.stream().filter(m -> m.startsWith(prefix)).findFirst().orElse(null);
        }
    }

    private interface Call {
        void run() throws Exception;
    }

    private static void checkThrows(Class<? extends Throwable> expected, Call call, String what) {
        try {
            call.run();
            check(false, what + ": no exception");
        } catch (Throwable thrown) {
            check(expected.isInstance(thrown), what + ": " + thrown);
        }
    }

    private static void check(boolean ok, String what) {
        if (ok) return;
        ++failures;
        System.out.println("FAIL: " + what);
    }
}
