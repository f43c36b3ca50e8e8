package com.brevolt.g.quorvix;

/** The social-network natives of the game core (test stand-in). */
public final class GameFacebook {
    static {
        System.loadLibrary("quorvix");
    }

    private GameFacebook() {}

    public static native void RecvLogin();
    public static native void RecvLogout();
    public static native void RecvRequestFriend();
    public static native void RecvFeed();
    public static native void RecvFeedFriend();
    public static native void RecvError();
    public static native void RecvCancel();
    public static native void RecvUserInfo(int type, String id, String name);
    public static native void RecvUserInfoEnd(int type);
}
