// What each control that shows a picture the player picks asks the picture service for: a use no
// larger than the control shows it (in logical pixels, which the real service brings to the screen's
// own where the picture is stretched), and any size of file a camera makes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "options/OptionsDialog.h"
#include "options/StartDialog.h"
#include "support/GameFixture.h"
#include "support/HeadlessHost.h"

namespace qelvo {
namespace {

using testing::GameFixture;
using testing::HeadlessHost;

// The control's picture after the player's picture file at `path` reached it.
using Shows = std::function<Picture(GameFixture&, const QString& path)>;

// The start dialog loaded with `path` stored as the background, as the program opens it.
StartDialog& startDialog(GameFixture& fx, const QString& path, const char* autoFit) {
    fx.settings.save("路径", path);
    fx.settings.save("颜色索引", "8");
    fx.settings.save("自动调整", autoFit);
    Game& g = fx.build();
    g.table.Loaded = true;
    auto dialog = std::make_unique<StartDialog>(g);
    StartDialog& d = *dialog;
    g.startDialog = std::move(dialog);
    d.Load();
    return d;
}

TEST(PictureUses, EachControlAsksForThePictureAtTheSizeItShowsIt) {
    const QSize photo(6000, 4000);  // a camera's photo: larger than any screen
    struct Case {
        const char* name;
        QSize file;
        Shows shows;
        PictureUse use;
        QSize pixels;  // of the picture the control holds
    };
    const Case cases[] = {
        {"table background, stretched to the table",
         photo,
         [](GameFixture& fx, const QString& path) {
             return startDialog(fx, path, "2"), fx.table().ImgTiao->Picture;
         },
         {kLargestFilePicture, {673, 566}},
         {673, 566}},
        {"table background at its own size: the part the table shows",
         photo,
         [](GameFixture& fx, const QString& path) { return startDialog(fx, path, "0"), fx.table().Picture; },
         {kLargestFilePicture, {673, 566}, false, true},
         {673, 566}},
        {"the custom swatch",
         photo,
         [](GameFixture& fx, const QString& path) { return startDialog(fx, path, "2").Image1[8]->Picture; },
         {kLargestFilePicture, {25, 25}},
         {25, 25}},
        {"the card back, stretched to a card",
         photo,
         [](GameFixture& fx, const QString& path) {
             fx.settings.save("牌背", "9");
             fx.settings.save("牌背图片", path);
             return fx.start().table.ImgF[9]->Picture;
         },
         {kLargestFilePicture, {71, 96}},
         {71, 96}},
        {"the card back's preview",
         photo,
         [](GameFixture& fx, const QString& path) {
             fx.start();
             OptionsDialog d(fx.g());
             d.Load();
             d.Option15->setValue(true);
             d.Text2->setText(path);
             return Picture(d.ImgYulan->Picture);
         },
         {kLargestFilePicture, {90, 113}},
         {90, 113}},
        // An icon keeps its proportions, shown in the notification area only.
        {"the hide icon",
         {256, 128},
         [](GameFixture& fx, const QString&) {
             HeadlessHost host(fx.rt);
             fx.start();
             fx.table().Show();
             fx.table().raiseKeyDown(27, 0);
             return Picture(fx.table().Icon);
         },
         {{256, 256}, {64, 64}, true},
         {64, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        // One file for every control: the hide icon is found by this name only.
        const QString path = fx.dir.write("HIDE.ICO", "pixels");
        fx.pictures.allow(path, c.file);
        const Picture shown = c.shows(fx, path);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name, path);
        EXPECT_EQ(shown->size, c.pixels);
        // The service gives the same picture for the same file and use while it is held: the control's
        // picture was loaded for exactly this use. No load on the way asked for the file whole.
        for (const PictureUse& asked : fx.pictures.uses()) EXPECT_TRUE(asked.shown.isValid());
        EXPECT_TRUE(samePicture(shown, fx.pictures.load(path, c.use)));
    }
}

}  // namespace
}  // namespace qelvo
