// What of a city lot and of a city house never changes, merged into one renderer each (see
// engine::MergeStaticPieces): a street of a thousand lots keeps a few objects per lot.
#pragma once
#include "platform/core/math.h"

class CityHouse;
class House;

// The spot's road, verge, field, lot sign and tree; its grounds (they move when a house comes and
// goes) and a house standing on it stay their own. The spot also gets its CullGroup, the box
// `drawnCenter`/`drawnSize` in the spot's space: off screen, the lot and its house are skipped
// whole by the render list.
void MergeSpotPieces(CityHouse& spot, engine::Vec3 drawnCenter, engine::Vec3 drawnSize);
// The house's plain pieces, once its saved skins are on. Upgrade models merge on their own, below
// the model, as they switch on and grow as a whole; pieces that grow in at spawn stay as they are.
// Its facades, customizable objects and skinners go with the pieces: the copy is never made over.
void MergeHousePieces(House& house);
