package com.vz.viewer.jnitest;

import com.velmoran.oc.rvb.lib.viewer.ViewerPlayerPlugin;
import com.velmoran.oc.rvb.lib.viewer.ViewerPlayerPlugin.Message;
import com.vz.viewer.NativeViewer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

/**
 * Drives the viewer as a device host does: opens the sample vehicle through the base scene's
 * loader, sends commands from several threads and reads the messages that arrive through the
 * plugin class. Arguments: the sample package and a scratch folder. Exits with 1 on any failed
 * check.
 */
public final class JniHostTest {
    private static final float DT = 1f / 60;
    private static final int MAX_FRAMES = 600;
    // Scene names of the package written by textPackage(): characters that modified UTF-8 and a
    // careless conversion get wrong (NUL, a supplementary character), and U+FFFD.
    private static final String ODD_NAME = "Z\u00e9 \u8eca \ud83d\ude00 a\u0000b";
    private static final String REPLACEMENT = "\ufffd";

    private static int failures;

    public static void main(String[] args) throws Exception {
        Path sample = Paths.get(args[0]);
        Path work = Paths.get(args[1]);
        Path texts = textPackage(work);
        opensTheSampleAndAnswersFetchState(sample, work);
        runsCommandsSentFromManyThreads(sample, work);
        carriesTextsBothWaysIntact(texts);
        aFailingHostCallStopsOnlyItsCommand(texts);
        misuseReachesJavaAsExceptions();
        System.out.println(failures == 0 ? "JNI host test passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void opensTheSampleAndAnswersFetchState(Path sample, Path work) {
        try (NativeViewer viewer = new NativeViewer()) {
            viewer.setDataFolder(work.resolve("data").toString());
            List<Message> start = stepUntil(viewer, "SceneLoader:loaded:Base");
            check(start.size() == 1, "the base scene announces itself first: " + texts(start));
            checkOnThisThread(start, "the base scene's announcement");

            List<Message> load = loadSample(viewer, sample);
            int colour = texts(load).indexOf("VR:ConfigureSwitchDone:ex_color_5_Aster");
            int loaded = texts(load).indexOf("VZAPP 20221124 loader load");
            check(colour >= 0 && loaded > colour,
                    "start-up reports the colour, then the load: " + texts(load));

            viewer.send("APIControl", "FetchState", "");
            viewer.send("APIControl", "FetchState", "x");
            viewer.send("APIControl", "FetchState", null);
            List<Message> answers = step(viewer, 1);
            check(answers.size() == 3
                            && texts(answers).stream().allMatch(t -> t.startsWith("VR:FetchDone:")),
                    "FetchState answers with any argument or none: " + texts(answers));

            // Inbound through the command, outbound through the plugin: a lone low surrogate is
            // the one thing that cannot pass unchanged.
            viewer.send("APIControl", "CallNative", ODD_NAME + "\udc00");
            List<Message> echo = step(viewer, 1);
            check(texts(echo).equals(List.of(ODD_NAME + REPLACEMENT)),
                    "CallNative echoes its text: " + texts(echo));
        }
    }

    static void runsCommandsSentFromManyThreads(Path sample, Path work)
            throws InterruptedException {
        final int threads = 8;
        final int perThread = 50;
        try (NativeViewer viewer = new NativeViewer()) {
            viewer.setDataFolder(work.resolve("data").toString());
            stepUntil(viewer, "SceneLoader:loaded:Base");
            loadSample(viewer, sample);
            CountDownLatch go = new CountDownLatch(1);
            CountDownLatch done = new CountDownLatch(threads);
            for (int t = 0; t < threads; ++t) {
                new Thread(() -> {
                    try {
                        go.await();
                        for (int i = 0; i < perThread; ++i)
                            viewer.send("APIControl", "FetchState", "");
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    } finally {
                        done.countDown();
                    }
                }).start();
            }
            // The viewer keeps stepping while the commands pour in, as a render loop would.
            List<Message> answers = new ArrayList<>();
            go.countDown();
            while (done.getCount() > 0) answers.addAll(step(viewer, 1));
            answers.addAll(step(viewer, 1));
            long fetched =
                    texts(answers).stream().filter(t -> t.startsWith("VR:FetchDone:")).count();
            check(fetched == threads * perThread, "every FetchState answered: " + fetched);
            checkOnThisThread(answers, "the answers");
        }
    }

    static void carriesTextsBothWaysIntact(Path texts) {
        try (NativeViewer viewer = new NativeViewer()) {
            stepUntil(viewer, "SceneLoader:loaded:Base");
            viewer.send("SceneLoader", "LoadScene", texts + "|" + ODD_NAME);
            List<Message> odd = stepUntil(viewer, "SceneLoader:loaded:" + ODD_NAME);
            check(!odd.isEmpty(),
                    "a scene name with NUL and a supplementary character round-trips");
            // An unpaired surrogate reaches the viewer as U+FFFD, which names the other scene.
            viewer.send("SceneLoader", "LoadScene", texts + "|\ud800");
            List<Message> replaced = stepUntil(viewer, "SceneLoader:loaded:" + REPLACEMENT);
            check(!replaced.isEmpty(), "an unpaired surrogate arrives as U+FFFD");
        }
    }

    static void aFailingHostCallStopsOnlyItsCommand(Path texts) {
        try (NativeViewer viewer = new NativeViewer()) {
            ViewerPlayerPlugin.refuseOnce("SceneLoader:loaded:Base");
            List<Message> refused = step(viewer, 2);
            check(refused.isEmpty(), "the refused message does not arrive: " + texts(refused));
            viewer.send("SceneLoader", "LoadScene", texts + "|" + REPLACEMENT);
            List<Message> after = stepUntil(viewer, "SceneLoader:loaded:" + REPLACEMENT);
            check(!after.isEmpty(), "the next message arrives after a host exception");
        }
    }

    static void misuseReachesJavaAsExceptions() {
        NativeViewer viewer = new NativeViewer();
        checkThrows(NullPointerException.class,
                () -> viewer.send(null, "LoadScene", ""), "null object");
        checkThrows(NullPointerException.class,
                () -> viewer.send("SceneLoader", null, ""), "null operation");
        checkThrows(NullPointerException.class, () -> viewer.setDataFolder(null), "null folder");
        viewer.close();
        viewer.close();
        checkThrows(IllegalStateException.class, () -> viewer.step(DT), "step after close");
        checkThrows(
                IllegalStateException.class, () -> viewer.send("a", "b", "c"), "send after close");
        ViewerPlayerPlugin.take();
    }

    // Loads the sample's second-generation scene through the base scene's loader; the messages
    // up to the new scene's announcement and one frame after it.
    private static List<Message> loadSample(NativeViewer viewer, Path sample) {
        viewer.send("SceneLoader", "LoadScene", sample + "|Gen2Showroom");
        List<Message> messages = stepUntil(viewer, "SceneLoader:loaded:Gen2Showroom");
        messages.addAll(step(viewer, 1));
        return messages;
    }

    private static Path textPackage(Path work) throws Exception {
        String loader = "{\"name\": \"SceneLoader\","
                + " \"extras\": {\"vz\": {\"components\": [{\"type\": \"SceneLoader\"}]}}}";
        String json = "{\"asset\": {\"version\": \"2.0\"}, \"scenes\": ["
                + "{\"name\": \"Z\\u00e9 \\u8eca \\ud83d\\ude00 a\\u0000b\", \"nodes\": [0]},"
                + "{\"name\": \"\\ufffd\", \"nodes\": [1]}],"
                + "\"nodes\": [" + loader + ", " + loader + "]}";
        Path file = work.resolve("texts.gltf");
        Files.write(file, json.getBytes(StandardCharsets.UTF_8));
        return file;
    }

    private static List<Message> step(NativeViewer viewer, int frames) {
        for (int i = 0; i < frames; ++i) viewer.step(DT);
        return ViewerPlayerPlugin.take();
    }

    // The messages up to and including wanted; fails the check when it does not come.
    private static List<Message> stepUntil(NativeViewer viewer, String wanted) {
        List<Message> messages = new ArrayList<>();
        for (int frame = 0; frame < MAX_FRAMES; ++frame) {
            messages.addAll(step(viewer, 1));
            if (texts(messages).contains(wanted))
                return messages;
        }
        check(false, "\"" + wanted + "\" did not arrive: " + texts(messages));
        return new ArrayList<>();
    }

    private static List<String> texts(List<Message> messages) {
        List<String> texts = new ArrayList<>();
        for (Message m : messages) texts.add(m.text);
        return texts;
    }

    private static void checkOnThisThread(List<Message> messages, String what) {
        check(messages.stream().allMatch(m -> m.thread == Thread.currentThread()),
                what + " arrive on the stepping thread");
    }

    private static void checkThrows(
            Class<? extends Throwable> expected, Runnable call, String what) {
        try {
            call.run();
            check(false, what + ": no exception");
        } catch (Throwable thrown) {
            check(expected.isInstance(thrown), what + ": " + thrown);
        }
    }

    private static void check(boolean ok, String what) {
        if (ok)
            return;
        ++failures;
        System.out.println("FAIL: " + what);
    }
}
