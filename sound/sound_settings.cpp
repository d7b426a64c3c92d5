/*
 * Defines the one shared settings record, which starts with its in-class defaults.
 */
#include "sound/sound_settings.h"

SoundSettings soundSettings;
