package com.brevolt.g.quorvix;

/** The store's native of the game core (test stand-in). */
public final class GameBilling {
    static {
        System.loadLibrary("quorvix");
    }

    private GameBilling() {}

    public static native void RecvPurchase(int result, String productId);
}
