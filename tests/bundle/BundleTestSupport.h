#pragma once
// The bundle test helpers (loopback server, zips, trees without some
// directories, a World's served bundles), compiled once in the game test
// support.
#include "tests/support/game/BundleServer.h"
