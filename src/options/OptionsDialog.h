#pragma once
// The options dialog "设置": play controls, decks, animation, the computer players' levels and names,
// the card back (pattern, random or an own picture), wild cards, the boss key and the records reset;
// the cheat switch in the tip box and the settings file.
// Each opening is a fresh dialog loaded from the settings; OK saves (restarting the program where a
// change needs it), Cancel drops the choices.
#include <QStringList>

#include "forms/Form.h"
#include "options/OptionRules.h"
#include "options/SettingsFile.h"
#include "table/Cards.h"
#include "table/Options.h"

namespace qelvo {

struct Game;

class OptionsDialog : public Form {
  public:
    explicit OptionsDialog(Game& g);

    // "常规": double-click play and cover, pile count, dragging, decks, and the animation modes.
    Frame* Frame10;
    CheckBox *Check3, *Check4, *Check6, *Check5;
    Label* Label4;
    ComboBox* Combo2;
    Frame* Frame11;
    OptionButton *Option12, *Option13, *Option14;

    // "电脑玩家等级/姓名": one frame per computer seat (left, top, right) with its levels and the name
    // strip over its caption line.
    Frame* Frame1;
    PictureBox* Picture1;
    Frame *Frame2, *Frame3, *Frame4;
    OptionButton *Option1, *Option2, *Option3, *Option4, *Option5, *Option6, *Option7, *Option8, *Option9;
    Image *ImgZM, *ImgSM, *ImgYM;

    // "牌背花色": random, a pattern (the thumbnails and their marker) or an own picture (its panel).
    Frame* Frame5;
    Frame* Frame6;
    OptionButton *Option10, *Option11, *Option15;
    ControlArray<Image>& ImgPBHS;
    Shape* Shape1;
    Frame* Frame12;
    ControlArray<Label>& Label5;
    TextBox* Text2;
    PictureBox* Picture8;
    Frame* Frame13;
    Image* ImgYulan;

    // "万能牌": the switch, the four cards of the rank with their grey covers, and the rank list.
    Frame* Frame7;
    CheckBox* Check1;
    ControlArray<Image>& ImgWNP;
    ControlArray<Shape>& Shape2;
    ComboBox* Combo1;

    // "老板键": the switch, its explanation and the tray tip text.
    Frame* Frame8;
    CheckBox* Check2;
    ControlArray<Label>& Label2;
    TextBox* Text1;

    // "重置分数纪录" and the command buttons.
    Frame* Frame9;
    CommandButton* Command4;
    CommandButton *Command1, *Command2, *Command3, *Command5, *Command6;

    // Hidden labels: the chosen pattern (0..7), the chosen wild rank (1..13, empty for none) and the
    // pile-count choice remembered while the animation forces the box on ("0"/"1", empty for none).
    Label *Lbljilu1, *Lbljilu2, *Lbljilu3;

    static constexpr double kClientWidth = 9645, kClientHeight = 7200;
    // Where the marker waits while no pattern is chosen: out of sight.
    static constexpr double kMarkerParked = -1000;

    // Load: every control from the settings.
    void Form_Load();
    // The interplay of the controls.
    void Check1_Click();
    void Combo1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check6_Click();
    void Option12_Click();
    void Option14_Click();
    void Option10_Click();
    void Option11_Click();
    void Option15_Click();
    void ImgPBHS_Click(int index);
    // A level option of a seat: its caption shows the level.
    void ShowSeatLevel(int seat, int level);
    // Captions and tips of the three seat frames: from the stored names and levels at load; after a
    // rename from the stored names and the levels shown.
    void LoadSeatCaptions();
    void RefreshSeatNames();
    // The name strips: rename a computer player.
    void ImgZM_Click();
    void ImgSM_Click();
    void ImgYM_Click();
    // The own picture's path box and its preview.
    void Text2_Change();
    void Text2_OLEDragDrop(const QStringList& files);
    // OK, Cancel, restore defaults and the records reset.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    // The tip box: the cheat switch's access phrases.
    void Text1_Change();
    // The settings file: save the dialog's choices to it, read them back from it.
    void Command5_Click();
    void Command6_Click();

    // The choices as the restart tests compare them.
    ChosenOptions chosen() const;
    // The choices as the settings file carries them (the names as stored).
    SettingsChoices settingsChoices() const;

    // The computer seats in the dialog's order: left, top, right.
    static constexpr const std::array<Seat, 3>& kSeats = kComputerSeats;
    // The stored card back; 8 names none and reads as the default, random.
    static int storedCardBack(const Options& o);

  private:
    void wireHandlers();
    void rename(int seat);
    void placeMarker(int pattern);
    void clearWildCards();
    void saveOptions();
    void restart();
    void applyImportStep(ImportStep step, const SettingsChoices& v);
    Frame* seatFrame(int seat) const;
    Image* nameStrip(int seat) const;

    Game& g;
    // The path box's file could not be looked at, for a cause outside it: the preview says nothing of
    // it, so OK keeps the stored card back rather than judge the file by an empty preview.
    bool previewUnread_ = false;
};

}  // namespace qelvo
