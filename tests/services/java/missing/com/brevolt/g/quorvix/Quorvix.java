package com.brevolt.g.quorvix;

/**
 * A variant of the activity stand-in that lacks facebookFeedFriend and requestPurchase, for the cases of
 * a method the core asks for that the Java side does not have.
 */
public final class Quorvix {
    static {
        System.loadLibrary("quorvix");
    }

    private Quorvix() {}

    public static native void RecvSaveImg(int ok);

    public static void setScript(String script) { StandIn.setScript(script); }

    public static void facebookLogin() { StandIn.answer("facebookLogin", GameFacebook::RecvLogin); }
    public static void facebookLogout() { StandIn.answer("facebookLogout", GameFacebook::RecvLogout); }
    public static void facebookGraphMe() { StandIn.me(); }
    public static void facebookFriendsNotUsing() { StandIn.friendsNotUsing(); }
    public static void facebookFriendsUsing() { StandIn.friendsUsing(); }
    public static void facebookRequestFriend(String friendId, String text) { StandIn.requestFriend(friendId, text); }
    public static void facebookFeed(String title, String description, String caption, String link, String picture) {
        StandIn.answer("facebookFeed", GameFacebook::RecvFeed);
    }

    public static void TrackView(String screen) {}
    public static void TrackEvent(String category, String action, String label, int value) {}
    public static void TrackTransaction(String item, String productId, String coins, String shop, float price) {}
    public static void openURL(String url) {}
    public static void saveImgFromURL(String url, String fileName) { StandIn.saveImage(url, fileName); }
    public static void sendMail(String address, String subject, String body) {}
}
