#pragma once

// The whole action catalogue in one include.
#include "Engine/actions/Action.h"
#include "Engine/actions/ActionManager.h"
#include "Engine/actions/ColorActions.h"
#include "Engine/actions/InstantActions.h"
#include "Engine/actions/ProgressActions.h"
#include "Engine/actions/TimingActions.h"
#include "Engine/actions/TransformActions.h"
