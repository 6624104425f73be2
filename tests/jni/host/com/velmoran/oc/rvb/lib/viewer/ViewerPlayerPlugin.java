package com.velmoran.oc.rvb.lib.viewer;

import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;

/** The host's plugin class as the test host provides it: keeps every message with its thread. */
public final class ViewerPlayerPlugin {
    /** One message and the thread it arrived on. */
    public static final class Message {
        public final String text;
        public final Thread thread;

        Message(String text, Thread thread) {
            this.text = text;
            this.thread = thread;
        }
    }

    private static final List<Message> received = new ArrayList<>();
    private static String refusedPrefix;
    private static Consumer<String> reaction;

    private ViewerPlayerPlugin() {}

    public static synchronized void ViewerToNative(String text) {
        if (refusedPrefix != null && text.startsWith(refusedPrefix)) {
            refusedPrefix = null;
            throw new IllegalStateException("host refused " + text);
        }
        received.add(new Message(text, Thread.currentThread()));
        if (reaction != null) reaction.accept(text);
    }

    /** Every message from now on is also handed to reaction, inside the call; null ends it. */
    public static synchronized void react(Consumer<String> reaction) {
        ViewerPlayerPlugin.reaction = reaction;
    }

    /** The next message starting with prefix throws instead of arriving. */
    public static synchronized void refuseOnce(String prefix) { refusedPrefix = prefix; }

    /** The messages since the last take. */
    public static synchronized List<Message> take() {
        List<Message> taken = new ArrayList<>(received);
        received.clear();
        return taken;
    }
}
