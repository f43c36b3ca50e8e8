package com.brevolt.g.quorvix;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the test stand-in of the Java side does for each static method of the activity: it answers
 * through the natives, always from a new thread, as the test's script says.
 *
 * The script is a text of lines "key=value":
 *   method=answer | error | cancel | silence   how that method answers (answer when not named)
 *   facebookFriendsUsing=flood                  8 threads each send 200 playing friends, then the end
 *   facebookRequestFriend=echo                  the friend id and text come back as a non-playing
 *                                               friend, then the answer
 *   requestPurchase=CODE or CODE,repeat         the store's result code, sent once or twice
 *   dir=PATH                                    the writable folder (ends with '/')
 *   photo=PATH                                  a PNG stored as each friend's photo and as a download
 */
final class StandIn {
    static final int FLOOD_THREADS = 8;
    static final int FLOOD_FRIENDS = 200;

    // U+1F600 and U+1D11E: characters beyond U+FFFF, written as escapes so the source stays ASCII.
    static final String EMOJI = "\uD83D\uDE00";
    static final String CLEF = "\uD834\uDD1E";
    static final String MY_ID = "1000001";
    static final String MY_NAME = "Ana " + EMOJI + " " + CLEF;

    private static final Map<String, String> script = new HashMap<>();  // guarded by StandIn.class

    private StandIn() {}

    static synchronized void setScript(String text) {
        script.clear();
        for (String line : text.split("\n")) {
            int equals = line.indexOf('=');
            if (equals > 0) {
                script.put(line.substring(0, equals), line.substring(equals + 1));
            }
        }
    }

    static synchronized String get(String key, String otherwise) {
        return script.getOrDefault(key, otherwise);
    }

    static String mode(String method) {
        return get(method, "answer");
    }

    // Runs the answer on a thread of its own, as the platform's SDK would.
    static void later(Runnable answer) {
        new Thread(answer).start();
    }

    // The plain answer of a request, or its error or cancel; nothing when silent.
    static void answer(String method, Runnable success) {
        String mode = mode(method);
        later(() -> {
            switch (mode) {
                case "error": GameFacebook.RecvError(); break;
                case "cancel": GameFacebook.RecvCancel(); break;
                case "silence": break;
                default: success.run(); break;
            }
        });
    }

    // A photo is written only for an id that is a plain file name.
    static boolean safeId(String id) {
        return id != null && !id.isEmpty() && !id.startsWith(".") && id.indexOf('/') < 0 && id.indexOf('\\') < 0;
    }

    static void storeFile(String name) {
        String dir = get("dir", "");
        String photo = get("photo", "");
        if (dir.isEmpty() || photo.isEmpty() || !safeId(name)) {
            return;
        }
        try {
            Files.copy(Paths.get(photo), Paths.get(dir + name), StandardCopyOption.REPLACE_EXISTING);
        } catch (IOException e) {
            System.err.println("stand-in: cannot store " + name + ": " + e);
        }
    }

    static void friend(int type, String id, String name) {
        if (safeId(id)) {
            storeFile(id + ".png");
        }
        GameFacebook.RecvUserInfo(type, id, name);
    }

    static void me() {
        answer("facebookGraphMe", () -> GameFacebook.RecvUserInfo(1, MY_ID, MY_NAME));
    }

    static void friendsNotUsing() {
        answer("facebookFriendsNotUsing", () -> {
            friend(3, "2001", "Bo");
            friend(3, "2002", null);
            friend(3, "../2003", "Unsafe");
            GameFacebook.RecvUserInfoEnd(3);
        });
    }

    static void friendsUsing() {
        if (mode("facebookFriendsUsing").equals("flood")) {
            later(StandIn::flood);
            return;
        }
        answer("facebookFriendsUsing", () -> {
            friend(4, "3001", "C\u00e9 " + EMOJI + " " + CLEF);
            friend(4, "3002", null);
            GameFacebook.RecvUserInfoEnd(4);
        });
    }

    private static void flood() {
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < FLOOD_THREADS; ++t) {
            final int thread = t;
            threads.add(new Thread(() -> {
                for (int i = 0; i < FLOOD_FRIENDS; ++i) {
                    GameFacebook.RecvUserInfo(4, "t" + thread + "-" + i, "Friend " + i + " " + EMOJI);
                }
            }));
        }
        threads.forEach(Thread::start);
        for (Thread thread : threads) {
            try {
                thread.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
                return;
            }
        }
        GameFacebook.RecvUserInfoEnd(4);
    }

    static void requestFriend(String friendId, String text) {
        if (mode("facebookRequestFriend").equals("echo")) {
            later(() -> {
                GameFacebook.RecvUserInfo(3, friendId, text);
                GameFacebook.RecvRequestFriend();
            });
            return;
        }
        answer("facebookRequestFriend", GameFacebook::RecvRequestFriend);
    }

    static void purchase(String productId) {
        String[] parts = get("requestPurchase", "1").split(",");
        int code = Integer.parseInt(parts[0]);
        boolean repeat = parts.length > 1 && parts[1].equals("repeat");
        later(() -> {
            GameBilling.RecvPurchase(code, productId);
            if (repeat) {
                GameBilling.RecvPurchase(code, productId);
            }
        });
    }

    static void saveImage(String url, String fileName) {
        String mode = mode("saveImgFromURL");
        later(() -> {
            if (mode.equals("error")) {
                Quorvix.RecvSaveImg(0);
                return;
            }
            storeFile(fileName);
            Quorvix.RecvSaveImg(1);
        });
    }
}
