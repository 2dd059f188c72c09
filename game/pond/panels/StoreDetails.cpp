/*
 * Registers the shop button's data component, exposing its three members under their own names as
 * fields.
 */
#include "game/pond/panels/StoreDetails.h"

#include "engine/core/Registry.h"

namespace game {

void RegisterStoreDetails() {
    eng::Registry::Define<StoreDetails>("StoreDetails")
        .Field("code", &StoreDetails::code)
        .Field("index", &StoreDetails::index)
        .Field("detailName", &StoreDetails::detailName);
}

}  // namespace game
