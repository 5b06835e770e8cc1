/*
 * Checks the object that holds the program's options between the store and the option dialog. The
 * service reads the store when constructed, Commit replaces its options and signals Changed, and
 * WriteReg saves them. The dialog works on the service's own model, so accepting or rejecting it
 * shows directly there.
 */
#include "app/OptionsService.h"

#include "QtTestSupport.h"
#include "app/widgets/OptionForm.h"
#include "app/widgets/TavelmorinMain.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tvm {
namespace {

class OptionsServiceTest : public ::testing::Test {
protected:
    void SetUp() override { test::TestApplication(); }
    test::TFreshConfig Config;
};

TEST_F(OptionsServiceTest, ReadsTheStoreAndWritesItBack) {
    {
        TSettingsIniFile store(Config.Path());
        store.WriteBool(QStringLiteral("Option"), QStringLiteral("SwapXY"), true);
    }
    TSettingsIniFile store(Config.Path());
    TOptionsService service(store, false);
    EXPECT_TRUE(service.Options().SwapXYToggleSwitch);
    TOptionsModel edited = service.Options();
    edited.YieldPerStocksCheckBox = !edited.YieldPerStocksCheckBox;
    // The spy has to be connected before Commit, or it would miss the signal.
    QSignalSpy changed(&service, &TOptionsService::Changed);
    service.Commit(edited);
    EXPECT_EQ(changed.count(), 1);
    service.WriteReg();

    TSettingsIniFile again(Config.Path());
    TOptionsService reread(again, false);
    EXPECT_EQ(reread.Options().YieldPerStocksCheckBox, edited.YieldPerStocksCheckBox);
}

TEST_F(OptionsServiceTest, TheDialogEditsTheProgramsOptionsAndCommitsOnOk) {
    TMainForm form({QStringLiteral("tavelmorin")});
    TOptionForm dialog(&form);
    EXPECT_EQ(&dialog.Options, &form.OptionsService().Model());
    QSignalSpy changed(&form.OptionsService(), &TOptionsService::Changed);
    const bool before = form.Options().YieldPerStocksCheckBox;
    // Cancel comes first, so the option still has its old value when OK is tried. The spy counts
    // across both rounds: 0 after cancel, 1 after OK.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        dialog.show();
        dialog.YieldPerStocksCheckBox->setChecked(!before);
        ok ? dialog.accept() : dialog.reject();
        EXPECT_EQ(form.Options().YieldPerStocksCheckBox, ok ? !before : before);
        EXPECT_EQ(changed.count(), ok ? 1 : 0);
    }
}

} // namespace
} // namespace tvm
