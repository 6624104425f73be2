package com.vz.viewer;

/**
 * What the host may learn besides the plugin class's messages. Called on the viewer's thread,
 * inside the frame call that caused it; a listener may send commands and close the viewer, as
 * the plugin class may.
 */
public interface ViewerListener {
    /** A message to the host, after ViewerToNative has had it. */
    default void onMessage(String message) {}

    /**
     * An error line of the viewer: a package that does not load, a renderer that cannot draw
     * on the surface or falls back to drawing nothing, a command that failed.
     */
    default void onDiagnostic(String text) {}
}
