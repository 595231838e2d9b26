#pragma once

#include <string>
#include <utility>

#include "platform/base/ActionList.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

// A named on-screen action: an element (typically a full-screen transparent image behind the HUD)
// whose clicks game code asks about by name through OnScreenControls. Being behind everything, it only
// gets the clicks that no other element took.
//
// Frame rule: a click belongs to the first frame that begins after it. Input fed between Step N-1 and
// Step N is seen by every query during Step N (whatever the order of the components asking) and no
// longer once Step N+1 begins; a click raised from inside Step N is seen during Step N+1. Listeners run
// at the click itself.
class OnScreenAction : public PointerHandler {
public:
    ~OnScreenAction() override;

    // The name asked for; the object's name unless set.
    const std::string& ControlName() const;
    void SetControlName(std::string name) { m_ControlName = std::move(name); }

    bool WasClickedThisFrame() const { return ClicksThisFrame() > 0; }
    // Several taps between two frames all count toward the frame that follows.
    int ClicksThisFrame() const;
    ActionList& OnClick() { return m_OnClick; }

protected:
    void Awake() override;
    void OnPointerClick(const PointerEvent& event) override;

private:
    std::string m_ControlName;
    ActionList m_OnClick;
    long long m_ClickFrame = -1;
    int m_Clicks = 0;
    bool m_Registered = false;
};

} // namespace Platform
