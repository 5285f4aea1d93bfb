#pragma once
// The block-script model of mission scripts: values (`Val`), statements (`Block`),
// trigger kinds (`TriggerKind`) and a mission's scripts (`MissionScripts`), each with its
// JSON form in three flavours (compact text, indented text, value tree) and its copy.
#include "script/blocks/block.h"
#include "script/blocks/check.h"
#include "script/blocks/mission_scripts.h"
#include "script/blocks/trigger_kind.h"
#include "script/blocks/val.h"
#include "script/place.h"
