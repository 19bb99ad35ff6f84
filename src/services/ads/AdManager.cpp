/*
 * Forwards the game's ad entry point to the AdmobManager singleton.
 */
#include "services/ads/AdManager.h"

#include "services/ads/AdmobManager.h"

AdmobManager* AdManager::Instance() {
    return AdmobManager::Instance();
}
