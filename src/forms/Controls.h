#pragma once
// The controls of the form runtime: the properties and events the game uses, and nothing else.
// Positions and sizes are twips (15 twips = one logical pixel), relative to the container.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "forms/Color.h"
#include "forms/Picture.h"
#include "forms/Scheduler.h"
#include "forms/Shown.h"

namespace qelvo {

class Form;
class Visual;
class Control;

// Takes an unloaded control-array element back for a later Load, instead of its being destroyed.
class ElementKeeper {
  public:
    virtual void keep(std::unique_ptr<Control> element) = 0;

  protected:
    ~ElementKeeper() = default;
};

constexpr int kTwipsPerPixel = 15;

enum class Kind {
    Label,
    Image,
    Shape,
    Line,
    PictureBox,
    Frame,
    TextBox,
    CommandButton,
    CheckBox,
    OptionButton,
    ComboBox,
    HScrollBar,
    Timer,
    Menu
};

// Mouse buttons and shift states as the handlers receive them.
enum MouseButton { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftMask { kShiftMask = 1, kCtrlMask = 2, kAltMask = 4 };
// Drag-over states.
enum DragState { kDragEnter = 0, kDragLeave = 1, kDragOver = 2 };

class Control {
  public:
    Control(Form* form, Kind kind, QString name, int index);
    virtual ~Control() = default;
    Control(const Control&) = default;
    // A copy for a control-array element loaded at run time (same properties and handlers).
    virtual std::unique_ptr<Control> clone() const = 0;

    Form* form() const { return form_; }
    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    int index() const { return index_; }  // -1 for a control that is not in an array
    bool inArray() const { return index_ >= 0; }

    QString Tag;

  protected:
    friend class Form;
    template <class>
    friend class ControlArray;
    // An array element taken back by its array is made a copy of element 0 again by assignment.
    Control& operator=(const Control&) = default;
    Form* form_;
    Kind kind_;
    QString name_;
    int index_;
    // The array that takes this element back when it is unloaded; null: it is destroyed.
    ElementKeeper* keeper_ = nullptr;
    // Marked while Form::remove takes several controls away at once.
    bool leaving_ = false;
};

// An event handler of a control with a place: a std::function whose copy leaves an empty one empty
// without building and dropping a temporary, as an array element made a copy of element 0 again
// copies every handler, and most of them are empty.
template <class Sig>
class Handler : public std::function<Sig> {
  public:
    using std::function<Sig>::function;
    using std::function<Sig>::operator=;
    Handler() = default;
    Handler(const Handler&) = default;
    Handler(Handler&&) noexcept = default;
    Handler& operator=(const Handler& other) {
        // As the function it is: a template of std::function would take the handler for a callable.
        if (*this || other) std::function<Sig>::operator=(static_cast<const std::function<Sig>&>(other));
        return *this;
    }
    Handler& operator=(Handler&&) noexcept = default;
};

// Every control with a place on a window.
class Visual : public Control {
  public:
    using Control::Control;

    Shown<double> Left = 0, Top = 0, Width = 0, Height = 0;
    Shown<bool> Visible = true;
    Shown<bool> Enabled = true;
    Shown<QString> ToolTipText;
    Shown<int> MousePointer = 0;  // 0 default, 99 the custom hand cursor
    Picture DragIcon;
    Visual* container() const { return container_; }
    bool isContainer() const { return kind_ == Kind::PictureBox || kind_ == Kind::Frame; }

    void Move(double left, double top) { Left = left, Top = top; }
    void Move(double left, double top, double width, double height) {
        Left = left, Top = top, Width = width, Height = height;
    }
    // Brings the control to the front of its container (position 0) or sends it to the back.
    void ZOrder(int position = 0);
    // Gives this control the keyboard focus.
    void SetFocus();
    // Begins a drag of this control (from a press handler); the form's Pointer delivers DragOver/DragDrop.
    void Drag();

    // Handlers. Array elements receive their index; other controls receive -1.
    Handler<void(int index)> onClick, onDblClick, onChange;
    Handler<void(int index, int button, int shift, double x, double y)> onMouseDown, onMouseUp, onMouseMove;
    Handler<void(int index, Visual* source, double x, double y, int state)> onDragOver;
    Handler<void(int index, Visual* source, double x, double y)> onDragDrop;
    // The drag of this control is over: after the drop's handler has run, or without a drop.
    Handler<void(int index)> onDragEnd;

    // Raising an event runs the handler (if any), then lets the view refresh.
    void raiseClick();
    void raiseDblClick();
    void raiseChange();
    void raiseMouseDown(int button, int shift, double x, double y);
    void raiseMouseUp(int button, int shift, double x, double y);
    void raiseMouseMove(int button, int shift, double x, double y);
    void raiseDragOver(Visual* source, double x, double y, int state);
    void raiseDragDrop(Visual* source, double x, double y);
    void raiseDragEnd();

  protected:
    friend class Form;
    Visual* container_ = nullptr;
};

struct Font {
    QString name = QStringLiteral("宋体");
    double size = 9;
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum Alignment { kAlignLeft = 0, kAlignRight = 1, kAlignCenter = 2 };

class Label : public Visual {
  public:
    Label(Form* f, QString n, int i) : Visual(f, Kind::Label, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<Label>(*this); }
    Shown<QString> Caption;
    Shown<Color> ForeColor = RGB(0, 0, 0);
    Shown<Color> BackColor = RGB(255, 255, 255);
    Shown<int> BackStyle = 0;  // 0 transparent, 1 opaque
    Shown<Font> font;
    Shown<int> Alignment = kAlignLeft;
    Shown<bool> AutoSize = false;
    Shown<bool> WordWrap = false;
};

class Image : public Visual {
  public:
    Image(Form* f, QString n, int i) : Visual(f, Kind::Image, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<Image>(*this); }
    Shown<qelvo::Picture> Picture;
    Shown<bool> Stretch = false;  // false: the picture at its own size from the top-left corner
};

enum ShapeKind { kRectangle = 0, kSquare = 1, kOval = 2, kCircle = 3, kRoundedRectangle = 4 };

class Shape : public Visual {
  public:
    Shape(Form* f, QString n, int i) : Visual(f, Kind::Shape, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<Shape>(*this); }
    Shown<int> ShapeKind = kRectangle;
    Shown<Color> BackColor = RGB(255, 255, 255);
    Shown<int> BackStyle = 0;  // 0 transparent, 1 opaque
    Shown<Color> BorderColor = RGB(0, 0, 0);
    Shown<int> BorderWidth = 1;  // pixels
    Shown<int> BorderStyle = 1;  // 0 none, 1 solid
};

class Line : public Visual {
  public:
    Line(Form* f, QString n, int i) : Visual(f, Kind::Line, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<Line>(*this); }
    Shown<double> X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Shown<Color> BorderColor = RGB(0, 0, 0);
    Shown<int> BorderWidth = 1;  // pixels
};

// Containers clip their children; the children's places are relative to them.
class PictureBox : public Visual {
  public:
    PictureBox(Form* f, QString n, int i) : Visual(f, Kind::PictureBox, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<PictureBox>(*this); }
    Shown<qelvo::Picture> Picture;
    Shown<Color> BackColor = RGB(0, 128, 0);
    Shown<int> BorderStyle = 0;  // 0 none, 1 fixed single
};

class Frame : public Visual {
  public:
    Frame(Form* f, QString n, int i) : Visual(f, Kind::Frame, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<Frame>(*this); }
    Shown<QString> Caption;
    Shown<Color> BackColor = RGB(240, 240, 240);
    Shown<Color> ForeColor = RGB(0, 0, 0);
    Shown<int> BorderStyle = 1;
    Shown<Font> font;
};

// Input controls. Setting a value from code raises the event the platform raised for it, through
// these setters only, so no handler has to remember the rule: a text box's Text always raises
// Change; an option button set to True raises Click (and clears its siblings); a check box's Value,
// a combo box's ListIndex and a scroll bar's Value raise their event only when the value changes.
class TextBox : public Visual {
  public:
    TextBox(Form* f, QString n, int i) : Visual(f, Kind::TextBox, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<TextBox>(*this); }
    const QString& Text() const { return text_; }
    void setText(const QString& text);
    Shown<int> MaxLength = 0;  // 0 = no limit
    Shown<bool> Locked = false;
    Shown<Font> font;
    // A file dropped from the desktop: the paths of the local files (empty for anything else).
    Handler<void(int index, const QStringList& files)> onFilesDropped;
    Shown<bool> AcceptsFileDrops = false;

  private:
    QString text_;
};

class CommandButton : public Visual {
  public:
    CommandButton(Form* f, QString n, int i) : Visual(f, Kind::CommandButton, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<CommandButton>(*this); }
    Shown<QString> Caption;
    Shown<bool> Default = false;  // pressed by Enter
    bool Cancel = false;          // pressed by Esc
    Shown<Font> font;
};

class CheckBox : public Visual {
  public:
    CheckBox(Form* f, QString n, int i) : Visual(f, Kind::CheckBox, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<CheckBox>(*this); }
    int Value() const { return value_; }  // 0 off, 1 on, 2 greyed
    void setValue(int value);
    Shown<QString> Caption;
    Shown<Color> ForeColor = RGB(0, 0, 0);
    Shown<Color> BackColor = RGB(240, 240, 240);
    Shown<Font> font;

  private:
    int value_ = 0;
};

class OptionButton : public Visual {
  public:
    OptionButton(Form* f, QString n, int i) : Visual(f, Kind::OptionButton, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<OptionButton>(*this); }
    bool Value() const { return value_; }
    void setValue(bool value);
    Shown<QString> Caption;
    Shown<Color> ForeColor = RGB(0, 0, 0);
    Shown<Color> BackColor = RGB(240, 240, 240);
    Shown<Font> font;

  private:
    bool value_ = false;
};

class ComboBox : public Visual {
  public:
    ComboBox(Form* f, QString n, int i) : Visual(f, Kind::ComboBox, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<ComboBox>(*this); }
    Shown<QStringList> List;
    int ListIndex() const { return listIndex_; }  // -1 = nothing chosen
    void setListIndex(int index);
    QString Text() const {
        return listIndex_ >= 0 && listIndex_ < List->size() ? List->at(listIndex_) : QString();
    }
    void AddItem(const QString& item) { List.edit().append(item); }
    Shown<Font> font;

  private:
    int listIndex_ = -1;
};

class HScrollBar : public Visual {
  public:
    HScrollBar(Form* f, QString n, int i) : Visual(f, Kind::HScrollBar, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<HScrollBar>(*this); }
    Shown<int> Min = 0, Max = 32767, SmallChange = 1, LargeChange = 1;
    int Value() const { return value_; }
    void setValue(int value);  // clamped to Min..Max

  private:
    int value_ = 0;
};

// A timer: enabling an enabled timer leaves its countdown running; a disabled timer never ticks;
// setting Interval restarts the countdown; Interval 0 never ticks. A tick does not re-enter its own
// handler while that handler is still running (it may let pending events run).
class Timer : public Control {
  public:
    Timer(Form* f, QString n, int i, Scheduler* s) : Control(f, Kind::Timer, std::move(n), i), sched_(s) {}
    ~Timer() override;
    Timer(const Timer& other)
        : Control(other), onTimer(other.onTimer), sched_(other.sched_), interval_(other.interval_) {}
    Timer& operator=(const Timer&) = delete;
    std::unique_ptr<Control> clone() const override { return std::make_unique<Timer>(*this); }

    std::function<void()> onTimer;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);

    void tick() { tickOf(this); }  // one tick, as the scheduler delivers it

  private:
    // The tick as the scheduler calls it, with the timer as its target: no call in between.
    static void tickOf(void* timer);
    void arm();
    void disarm();
    Scheduler* sched_;
    int interval_ = 0;
    bool enabled_ = false;
    bool inTick_ = false;
    Scheduler::Id id_ = 0;
};

class Menu : public Control {
  public:
    Menu(Form* f, QString n, int i) : Control(f, Kind::Menu, std::move(n), i) {}
    std::unique_ptr<Control> clone() const override { return std::make_unique<Menu>(*this); }
    Shown<QString> Caption;   // "-" is a separator
    Shown<QString> Shortcut;  // e.g. "F2", "Ctrl+O"
    Shown<bool> Visible = true, Enabled = true, Checked = false;
    Menu* parent = nullptr;  // null for a menu of the menu bar
    std::function<void(int index)> onClick;
    void raiseClick();
};

}  // namespace qelvo
