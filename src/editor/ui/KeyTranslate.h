#pragma once
// The key translation lives with the platform layer, where the tool windows reach it too.
#include "platform/KeyTranslate.h"
