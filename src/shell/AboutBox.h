#pragma once
// The about box (Form5): the program's name and version, and a button that closes it.
#include "forms/Form.h"

namespace qelvo {

struct Game;

class AboutBox : public Form {
  public:
    explicit AboutBox(Game& g);

    Image* Image1;            // the program icon
    Label* Label1;            // the program's name
    Label* Label2;            // the version line, written at every load
    CommandButton* Command1;  // "关闭"

    static constexpr double kClientWidth = 4200, kClientHeight = 1800;

    void Form_Load();
    void Command1_Click();
};

// The program's version, "1.9.0.253": the about box's and the command line's.
QString programVersion();

// The about box, created on its first use.
AboutBox& Form5(Game& g);

}  // namespace qelvo
