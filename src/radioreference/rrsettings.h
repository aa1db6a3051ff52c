#pragma once

// The feed client's and the import's settings, taken from the program's settings.

#include "rrfeedclient.h"
#include "rrimport.h"

struct RadioReferenceSettings;

RrFeedSettings feedSettingsOf(const RadioReferenceSettings& settings);
RrImportOptions importOptionsOf(const RadioReferenceSettings& settings);
