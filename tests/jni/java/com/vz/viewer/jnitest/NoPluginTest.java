package com.vz.viewer.jnitest;

import com.vz.viewer.NativeViewer;

/**
 * A host without the plugin class: every send fails and is retried by the next one, and the
 * viewer keeps running. The expected error lines are checked by the test's runner.
 */
public final class NoPluginTest {
    public static void main(String[] args) {
        try (NativeViewer viewer = new NativeViewer()) {
            // The base scene's loader announces itself: the first failed lookup.
            viewer.step(1f / 60);
            // Reloading the base scene announces it again: the retried lookup.
            viewer.send("SceneLoader", "UnLoadAllScene", "");
            for (int i = 0; i < 5; ++i) viewer.step(1f / 60);
        }
        System.out.println("viewer ran without the plugin class");
    }
}
