#pragma once
// The points dialog (Form7): the points of the points file next to the default ones, and the choice
// to apply them for every run, for this run only, or not at all.
#include "forms/Form.h"

namespace qelvo {

struct Game;

class PointsDialog : public Form {
  public:
    explicit PointsDialog(Game& g);

    ControlArray<Label>& Label1;  // row headings and the question
    ControlArray<Image>& Face;    // 39..51: the faces of suit D, ranks 1 to 13
    ControlArray<Label>& Label2;  // the default points
    ControlArray<Label>& LblHL;   // the file's points, e.g. "12.5点"
    Line* Line1;
    CommandButton *Command1, *Command3, *Command2;
    Frame* Frame1;
    ControlArray<Label>& LblGH;  // hidden: the 26 values as read

  private:
    Game& g_;
};

// Copies the dialog's points (without "点") into the table's points table LblLSD.
void ApplyPointsTable(Game& g, PointsDialog& dialog);

}  // namespace qelvo
