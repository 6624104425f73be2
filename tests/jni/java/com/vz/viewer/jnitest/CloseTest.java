package com.vz.viewer.jnitest;

import com.velmoran.oc.rvb.lib.viewer.ViewerPlayerPlugin;
import com.vz.viewer.NativeViewer;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Queue;
import java.util.concurrent.ConcurrentLinkedQueue;
import java.util.concurrent.CountDownLatch;

/**
 * Closes viewers while other calls are under way: from another thread while sends and steps run
 * (eight senders and a stepping thread on a loaded scene too), and from inside the host's
 * callback; and floods one viewer from eight threads. Freeing a viewer under a call kills the VM, which fails
 * the test by its exit status. Argument: the sample package. Exits with 1 on any failed check.
 */
public final class CloseTest {
    private static final float DT = 1f / 60;
    // An unguarded close crashed in the first rounds; each round takes some 30 ms.
    private static final int ROUNDS = 50;
    private static final int MAX_FRAMES = 600;
    private static final String CLOSED = "the viewer is closed";

    private static int failures;

    public static void main(String[] args) throws Exception {
        closeWaitsForSendsOnOtherThreads();
        closeWaitsForAStepOnAnotherThread();
        closeInsideTheCallbackTakesEffectAfterTheStep(Paths.get(args[0]));
        sendsFromEightThreadsAllArriveInOrder(Paths.get(args[0]));
        closeRacesEightSendersAndTheSteppingThread(Paths.get(args[0]));
        callsAfterCloseThrow();
        System.out.println(failures == 0 ? "JNI close test passed" : failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    static void closeWaitsForSendsOnOtherThreads() throws InterruptedException {
        Queue<Throwable> problems = new ConcurrentLinkedQueue<>();
        for (int round = 0; round < ROUNDS; ++round) {
            NativeViewer viewer = new NativeViewer();
            // Never stepped: the commands only queue, and the close frees them.
            race(viewer, 8, () -> viewer.send("SceneLoader", "LoadScene", "x|y"), problems);
        }
        check(problems.isEmpty(), "sends racing a close end with \"" + CLOSED + "\": " + problems);
    }

    static void closeWaitsForAStepOnAnotherThread() throws InterruptedException {
        Queue<Throwable> problems = new ConcurrentLinkedQueue<>();
        for (int round = 0; round < ROUNDS; ++round) {
            NativeViewer viewer = new NativeViewer();
            race(viewer, 1, () -> viewer.step(DT), problems);
        }
        ViewerPlayerPlugin.take();
        check(problems.isEmpty(), "steps racing a close end with \"" + CLOSED + "\": " + problems);
    }

    static void closeInsideTheCallbackTakesEffectAfterTheStep(Path sample) {
        NativeViewer viewer = new NativeViewer();
        viewer.send("SceneLoader", "LoadScene", sample + "|Gen2Showroom");
        for (int frame = 0; frame < MAX_FRAMES && !loaded(); ++frame) viewer.step(DT);
        viewer.step(DT);
        ViewerPlayerPlugin.take();
        for (int i = 0; i < 3; ++i) viewer.send("APIControl", "FetchState", "");
        List<String> nested = new ArrayList<>();
        List<String> inside = new ArrayList<>();
        // Every message closes again (a no-op), also those the release itself sends.
        ViewerPlayerPlugin.react(text -> {
            if (nested.isEmpty()) {
                nested.add(outcome(() -> viewer.step(DT)));
                nested.add(outcome(() -> viewer.setDataFolder("data")));
            }
            viewer.close();
            inside.add(outcome(() -> viewer.send("SceneLoader", "LoadScene", "x|y")));
            inside.add(outcome(() -> viewer.step(DT)));
        });
        String step = outcome(() -> viewer.step(DT));
        ViewerPlayerPlugin.react(null);
        long answers = ViewerPlayerPlugin.take()
                           .stream()
                           .filter(m -> m.text.startsWith("VR:FetchDone:"))
                           .count();
        check(step.equals("returned"), "the step that closed returns: " + step);
        check(answers == 3, "the step finishes its commands after the close: " + answers);
        check(nested.stream().allMatch("the viewer is inside a step" ::equals),
            "step and setDataFolder inside the callback: " + nested);
        check(!inside.isEmpty() && inside.stream().allMatch(CLOSED::equals),
            "calls inside the callback after the close throw: " + inside);
        check(outcome(() -> viewer.step(DT)).equals(CLOSED), "the viewer is closed after the step");
    }

    // Eight threads send while the viewer's thread steps: every command runs, each thread's in
    // the order it sent them, and every message arrives on the stepping thread.
    static void sendsFromEightThreadsAllArriveInOrder(Path sample) throws InterruptedException {
        final int senders = 8, each = 400;
        NativeViewer viewer = new NativeViewer();
        open(viewer, sample);
        Queue<Throwable> problems = new ConcurrentLinkedQueue<>();
        CountDownLatch done = new CountDownLatch(senders);
        for (int t = 0; t < senders; ++t) {
            final int sender = t;
            new Thread(() -> {
                try {
                    for (int i = 0; i < each; ++i)
                        viewer.send("APIControl", "CallNative", "flood:" + sender + ":" + i);
                } catch (Throwable e) {
                    problems.add(e);
                }
                done.countDown();
            }).start();
        }
        List<ViewerPlayerPlugin.Message> messages = new ArrayList<>();
        while (done.getCount() > 0) {
            viewer.step(DT);
            messages.addAll(ViewerPlayerPlugin.take());
        }
        viewer.step(DT);
        messages.addAll(ViewerPlayerPlugin.take());
        viewer.close();
        int[] next = new int[senders];
        boolean ordered = true, onStepper = true;
        for (ViewerPlayerPlugin.Message m : messages) {
            if (!m.text.startsWith("flood:")) continue;
            String[] parts = m.text.split(":");
            int sender = Integer.parseInt(parts[1]);
            ordered &= Integer.parseInt(parts[2]) == next[sender]++;
            onStepper &= m.thread == Thread.currentThread();
        }
        check(problems.isEmpty(), "eight senders: " + problems);
        check(ordered && java.util.Arrays.stream(next).allMatch(n -> n == each),
            "every sender's commands arrive, in order: " + java.util.Arrays.toString(next));
        check(onStepper, "messages arrive on the stepping thread");
    }

    // A loaded scene, eight threads sending commands that answer and a thread stepping it: the
    // close from here waits for them, and each then ends with the closed viewer's exception.
    static void closeRacesEightSendersAndTheSteppingThread(Path sample)
        throws InterruptedException {
        Queue<Throwable> problems = new ConcurrentLinkedQueue<>();
        for (int round = 0; round < ROUNDS / 5; ++round) {
            NativeViewer viewer = new NativeViewer();
            open(viewer, sample);
            CountDownLatch calling = new CountDownLatch(9);
            List<Thread> threads = new ArrayList<>();
            for (int t = 0; t <= 8; ++t) {
                final boolean stepper = t == 8;
                threads.add(new Thread(() -> {
                    calling.countDown();
                    try {
                        while (true) {
                            if (stepper)
                                viewer.step(DT);
                            else
                                viewer.send("APIControl", "FetchState", "");
                        }
                    } catch (IllegalStateException e) {
                        if (!CLOSED.equals(e.getMessage())) problems.add(e);
                    } catch (Throwable e) {
                        problems.add(e);
                    }
                }));
            }
            threads.forEach(Thread::start);
            calling.await();
            Thread.sleep(round % 4);
            viewer.close();
            for (Thread thread : threads) thread.join();
            check(outcome(() -> viewer.send("APIControl", "FetchState", "")).equals(CLOSED),
                "a send after the race throws");
        }
        ViewerPlayerPlugin.take();
        check(problems.isEmpty(),
            "senders and a stepper racing a close end with \"" + CLOSED + "\": " + problems);
    }

    private static void open(NativeViewer viewer, Path sample) {
        ViewerPlayerPlugin.take();
        viewer.send("SceneLoader", "LoadScene", sample + "|Gen2Showroom");
        for (int frame = 0; frame < MAX_FRAMES && !loaded(); ++frame) viewer.step(DT);
        viewer.step(DT);
        ViewerPlayerPlugin.take();
    }

    static void callsAfterCloseThrow() {
        NativeViewer viewer = new NativeViewer();
        viewer.close();
        viewer.close();
        String[] outcomes = {
            outcome(() -> viewer.step(DT)),
            outcome(() -> viewer.send("SceneLoader", "LoadScene", "x|y")),
            outcome(() -> viewer.setDataFolder("data")),
        };
        check(List.of(outcomes).stream().allMatch(CLOSED::equals),
            "step, send and setDataFolder after close: " + List.of(outcomes));
    }

    // Callers on threads of their own repeat call until the close (from this thread) stops them.
    private static void race(NativeViewer viewer, int callers, Runnable call,
        Queue<Throwable> problems) throws InterruptedException {
        CountDownLatch calling = new CountDownLatch(callers);
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < callers; ++t) {
            Thread thread = new Thread(() -> {
                calling.countDown();
                try {
                    while (true) call.run();
                } catch (IllegalStateException e) {
                    if (!CLOSED.equals(e.getMessage())) problems.add(e);
                } catch (Throwable e) {
                    problems.add(e);
                }
            });
            thread.start();
            threads.add(thread);
        }
        calling.await();
        viewer.close();
        for (Thread thread : threads) thread.join();
    }

    private static boolean loaded() {
        return ViewerPlayerPlugin.take().stream().anyMatch(
            m -> m.text.equals("SceneLoader:loaded:Gen2Showroom"));
    }

    // "returned", or the message of the IllegalStateException the call threw.
    private static String outcome(Runnable call) {
        try {
            call.run();
            return "returned";
        } catch (IllegalStateException e) {
            return e.getMessage();
        }
    }

    private static void check(boolean ok, String what) {
        if (ok) return;
        ++failures;
        System.out.println("FAIL: " + what);
    }
}
