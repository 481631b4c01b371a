#pragma once
// The start dialog: the player's name, the table's background (colour swatches, a custom colour or
// picture) and the way out of the program before the first round.
#include <QStringList>

#include "forms/Form.h"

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

    // Client width and the window heights (title bar and borders included) of both forms.
    static constexpr double kClientWidth = 5880, kClientHeight = 1530;
    static constexpr double kCompactHeight = 2010, kAdvancedHeight = 3270;

    // Handlers.
    void Form_Load();
    void Text1_Change();
    void Command1_Click();
    void Command2_Click();
    void Form_KeyDown(int keyCode, int shift);
    void Image1_Click(int index);
    void Check1_Click();
    void Command3_Click();
    void Command4_Click();
    void HScroll1_Change(int index);
    void Text2_Change();
    void Check2_Click();
    void Text2_OLEDragDrop(const QStringList& files);
    void Timer3_Timer();

    bool tableParked() const { return tableParked_; }

  private:
    void Image1_MouseMove(int index);
    void leaveSwatches();
    int selectedSwatch() const;
    Color barsColour() const;
    qelvo::Picture loadPicture(const QString& path) const;
    void showBadPicture();

    Game& g;
    bool tableParked_ = false;
    // While loading, an unreadable stored picture is reported once, though the path handler may
    // run twice (the path, then the auto-fit value).
    bool loading_ = false;
    bool badPictureReported_ = false;
};

}  // namespace qelvo
