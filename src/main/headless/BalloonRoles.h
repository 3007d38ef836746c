#pragma once
// The balloon pieces a headless script can aim at, by the names the README gives them.
#include "main/headless/HeadlessRunner.h"

void AddBalloonRoles(HeadlessRunner& runner);
