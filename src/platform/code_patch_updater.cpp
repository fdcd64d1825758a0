#include "platform/code_patch_updater.h"

#include <functional>

namespace {

class NoCodePatchUpdater : public CodePatchUpdater {
public:
    bool isAvailable() const override { return false; }
    QCoro::Task<UpdateStatus> checkForUpdate() override { co_return UpdateStatus::unavailable; }
    QCoro::Task<void> update() override { co_return; }
};

std::function<std::unique_ptr<CodePatchUpdater>()>& factory()
{
    static std::function<std::unique_ptr<CodePatchUpdater>()> make;
    return make;
}

} // namespace

std::unique_ptr<CodePatchUpdater> CodePatchUpdater::create()
{
    if (factory())
        return factory()();
    return std::make_unique<NoCodePatchUpdater>();
}

void CodePatchUpdater::setFactoryForTests(std::function<std::unique_ptr<CodePatchUpdater>()> make)
{
    factory() = std::move(make);
}
