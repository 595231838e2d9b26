/*
 * Polls the data manager from Update and shows the banner while saves are failing and a time
 * limit, restarted by a change in the failure count, has not run out. Nothing happens until both
 * references are set.
 */
#include "ui/main/UISaveNotice.h"

#include "platform/world/Engine.h"
#include "progress/DataManager.h"

namespace MyGame {

void UISaveNotice::SetDataManager(DataManager* dataManager) {
    m_DataManager = Platform::Ref<DataManager>(dataManager);
}

void UISaveNotice::SetBanner(Platform::GameObject* banner) {
    m_Banner = Platform::Ref<Platform::GameObject>(banner);
    if (banner)
        banner->SetActive(false);
}

bool UISaveNotice::Shown() const {
    const Platform::GameObject* banner = m_Banner.Get();
    return banner && banner->ActiveInHierarchy();
}

void UISaveNotice::Update(float) {
    DataManager* data = m_DataManager.Get();
    Platform::GameObject* banner = m_Banner.Get();
    if (!data || !banner)
        return;
    data->CollectSaveOutcomes();
    const double now = Platform::Engine::Current().TimeExact();
    if (data->FailedSaves() != m_SeenFailures) {
        m_SeenFailures = data->FailedSaves();
        // A failure at 10 s and another at 13 s keep the banner up until 17 s.
        m_HideAt = now + ShowSeconds;
    }
    const bool show = data->SaveFailing() && now < m_HideAt;
    if (banner->ActiveSelf() != show)
        banner->SetActive(show);
}

} // namespace MyGame
