#include "game/Module/TheEnumManager.h"

#include "engine/reflect/Reflect.h"

// Content and the save name these enums' members, so they are declared once, here.
KEYHOLE_ENUM(TheEnumManager::PLATFORM, google_play, amazon, appstore_ios)
KEYHOLE_ENUM(TheEnumManager::KIND_OF_ROOM, main_room, puzzle_room)
KEYHOLE_ENUM(TheEnumManager::DECK_OF_CARD, diamonds, clubs, hearts, spade)
KEYHOLE_ENUM(TheEnumManager::IAP_GEMPACKAGE, pack1, pack2, pack3, pack4, pack5)
