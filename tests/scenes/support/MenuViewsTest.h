#pragma once

// The game's own menu scene, entered through the scene manager with every layer it builds, for the tests
// of the menus, mode select and item set-up, in the front end's world (the server answers only what a
// test scripts): no reward popup covers the view (today's daily coins are taken, the log-in reward is
// had).

#include "scenes/support/FrontEndTest.h"

class CMenuScene;

namespace screens_test {

class MenuViewsTest : public FrontEndTest
{
protected:
    // Enters the menu scene, shows the view (remembered in its history; 0 keeps the scene's own first
    // view) and steps one frame.
    static CMenuScene* EnterMenuAt(int viewId);
};

}  // namespace screens_test
