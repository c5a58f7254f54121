#pragma once

/// Small enumerations shared across subsystems; their values are fixed.
class TheEnumManager {
  public:
    enum class PLATFORM { google_play = 0, amazon = 1, appstore_ios = 2 };
    enum class KIND_OF_ROOM { main_room = 0, puzzle_room = 1 };
    enum class DECK_OF_CARD { diamonds = 0, clubs = 1, hearts = 2, spade = 3 };
    enum class IAP_GEMPACKAGE { pack1 = 0, pack2 = 1, pack3 = 2, pack4 = 3, pack5 = 4 };
};
