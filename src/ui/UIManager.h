#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "foundation/MonoSingleton.h"
#include "foundation/Utils.h"
#include "ui/UIBehavior.h"

class pfb_GamePlay;
class pfb_Home;
class pfb_Result;
class pfb_TutorialPanel;

// Creates the four screens by name when the application starts and hides them all at once.
class UIManager : public MonoSingleton<UIManager> {
public:
    ::pfb_GamePlay* pfb_GamePlay = nullptr;
    ::pfb_Home* pfb_Home = nullptr;
    // The home screen as a screen, for the screens that go home (they need nothing more of it).
    [[nodiscard]] UIBehavior* HomeScreen() const { return m_HomeScreen; }
    ::pfb_Result* pfb_Result = nullptr;
    ::pfb_TutorialPanel* pfb_TutorialPanel = nullptr;
    // Every screen created, in creation order; only ever appended to.
    std::vector<UIBehavior*> listPopup;

    // The home screen as a screen (the one the meta-game makes, see FirstWorld); null clears it.
    void SetHomeScreen(UIBehavior* home);
    // The one way from one screen to the next: `from` is hidden, then `to` is shown (each through
    // its own ActiveNormalPopup, which also refreshes it). Either may be null.
    void SwitchScreen(UIBehavior* from, UIBehavior* to) const;

    // A copy of the screen template stored under `Path`, registered in listPopup. Null (and an
    // error line) when the template is missing or does not carry a screen of class T.
    template <class T>
    T* InstantiateAndSetExistUIByName(std::string_view Path) {
        const engine::Prefab* prefab = Utils::ResourcesLoadPrefab(Path);
        if (prefab == nullptr) {
            engine::Log::Error("Screen template missing: " + std::string(Path));
            return nullptr;
        }
        engine::GameObject& copy = GetWorld().Instantiate(*prefab);
        T* screen = copy.GetComponent<T>();
        if (screen == nullptr) {
            engine::Log::Error("Screen template " + std::string(Path) + " has no " +
                               engine::TypeName<T>());
            return nullptr;
        }
        listPopup.push_back(screen);
        return screen;
    }

    // Hides every screen, in list order, through each screen's own ActiveNormalPopup.
    void DeactivateAllPopup();

private:
    UIBehavior* m_HomeScreen = nullptr;
};
