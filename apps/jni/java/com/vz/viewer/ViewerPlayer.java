package com.vz.viewer;

/**
 * The player's static state the viewer reads. The host keeps {@link #currentActivity} pointing
 * at its current activity; the viewer calls that object's public {@code onWindowPosChanged(String)}
 * after window moves.
 */
public final class ViewerPlayer {
    /** The host's current activity; an Object, so that the class builds without the Android SDK. */
    public static volatile Object currentActivity;

    private ViewerPlayer() {}
}
