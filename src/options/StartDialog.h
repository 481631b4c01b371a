#pragma once
// The start dialog: the player's name, the table's background (colour swatches, a custom colour or
// picture) and the way out of the program before the first round.
#include <QStringList>

#include "forms/Form.h"
#include "services/PictureLoader.h"

namespace qelvo {

struct Game;

class StartDialog : public Form {
  public:
    explicit StartDialog(Game& g);

    // Upper part: greeting, name, OK, exit and the advanced options box.
    Label *Label1, *Label2;
    TextBox* Text1;
    CommandButton *Command1, *Command2;
    CheckBox* Check1;

    // Swatches: filled squares under transparent click areas.
    Frame* Frame1;
    ControlArray<Shape>& Shape1;
    ControlArray<Image>& Image1;

    // The custom mode: colour bars and a picture path.
    Frame* Frame2;
    PictureBox* Picture1;
    Frame* Frame3;
    ControlArray<Label>& Label4;
    ControlArray<HScrollBar>& HScroll1;
    Shape* Shape2;
    Frame* Frame4;
    Label* Label5;
    TextBox* Text2;
    CheckBox* Check2;
    CommandButton *Command3, *Command4;

    // Keeps the table window out of the way while another program is active in the custom mode.
    Timer* Timer3;

    // Hidden labels: the selected swatch and the table colour when the custom mode opened.
    Label *Lbljilu3, *Lbljilu4;

    // The swatches answer the pointer: a pulse towards white (Timer1) while it is on one, then a fade
    // back (Timer2) once it is over the frame. Lbljilu1: the swatch that pulsed last; Lbljilu2: the
    // swatch waiting for its fade (empty for none); the colour shown, whose parts may pass 255.
    Timer *Timer1, *Timer2;
    Label *Lbljilu1, *Lbljilu2;
    int PulseRed = 0, PulseGreen = 0, PulseBlue = 0;
    // A swatch's border width is its state; plain ones rest black, the selected one grey.
    static constexpr int kSwatches = 9, kCustomSwatch = 8;
    static constexpr int kPlain = 1, kPlainHover = 3, kSelected = 5, kSelectedHover = 7;
    static constexpr Color kRestBlack = RGB(0, 0, 0), kRestGrey = RGB(128, 128, 128);

    // Client width and the window heights (title bar and borders included) of both forms.
    static constexpr double kClientWidth = 5880, kClientHeight = 1530;
    static constexpr double kCompactHeight = 2010, kAdvancedHeight = 3270;

    // Handlers.
    // Fills in the stored name and background and shows the stored background on the table.
    void Form_Load();
    // Keeps the name within 14 characters.
    void Text1_Change();
    // OK: with a name given, saves it and the background and starts the first round.
    void Command1_Click();
    // Exit: ends the program before any round.
    void Command2_Click();
    // Ctrl+D in cheat mode hides the wild rank from the computer seats.
    void Form_KeyDown(int keyCode, int shift);
    // A swatch click puts that background on the table.
    void Image1_Click(int index);
    // Shows or hides the advanced options (the swatches).
    void Check1_Click();
    // Opens the custom mode: colour bars and a picture path.
    void Command3_Click();
    // Closes the custom mode, saving its colour and picture as the custom swatch.
    void Command4_Click();
    // A colour bar moved: the table and the sample show the mixed colour.
    void HScroll1_Change(int index);
    // A picture path typed or dropped: the table shows the picture, or the bad file is reported.
    void Text2_Change();
    // Stretching the picture on or off shows it again.
    void Check2_Click();
    // A file dropped on the path box becomes the path.
    void Text2_OLEDragDrop(const QStringList& files);
    // Hides the table while another program is active in the custom mode, and brings it back.
    void Timer3_Timer();
    // The pointer over swatch i, or over the swatch frame outside every swatch.
    void Image1_MouseMove(int index);
    void Frame1_MouseMove();
    // Timer1: one step of the pulse; Timer2: one step of the fade.
    void Timer1_Timer();
    void Timer2_Timer();

    bool tableParked() const { return tableParked_; }

  private:
    int selectedSwatch() const;
    Color barsColour() const;
    // What the table's picture is loaded for (at its own size or stretched, as the auto-fit box says)
    // and what the custom swatch's small copy is.
    PictureUse tableUse() const;
    PictureUse swatchUse() const;
    qelvo::Picture loadPicture(const QString& path, const PictureUse& use) const;
    void showBadPicture();

    Game& g;
    bool tableParked_ = false;
    // While loading, an unreadable stored picture is reported once, though the path handler may
    // run twice (the path, then the auto-fit value).
    bool loading_ = false;
    bool badPictureReported_ = false;
};

// Has the stored background picture's decode start before the start dialog loads it, with the use
// that load asks for first (the table stretched: the auto-fit box is greyed until the load ends).
void ExpectStoredBackground(Game& g);

}  // namespace qelvo
