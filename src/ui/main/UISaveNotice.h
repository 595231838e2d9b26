#pragma once

#include <string_view>

#include "platform/base/Object.h"
#include "platform/world/Component.h"
#include "platform/world/GameObject.h"

namespace MyGame {

class DataManager;

// A short notice over either mode that something could not be saved (the progress, the race wins or the
// settings, so it names none of them). It watches the save gateway's count of failed saves: each new failure
// shows the banner for ShowSeconds of game time, and the next save that succeeds takes it away. The gateway
// keeps trying at every save point.
class UISaveNotice : public Platform::Component {
public:
    static constexpr std::string_view Message = "Could not save to disk";
    static constexpr float ShowSeconds = 4.0f;

    void SetDataManager(DataManager* dataManager);
    void SetBanner(Platform::GameObject* banner);
    bool Shown() const;

protected:
    void Update(float deltaSeconds) override;

private:
    Platform::Ref<DataManager> m_DataManager;
    Platform::Ref<Platform::GameObject> m_Banner;
    int m_SeenFailures = 0;
    double m_HideAt = 0.0;
};

} // namespace MyGame
