/*
 * Builds the whole table window: every control is created by name, placed in twips and given its
 * pictures, captions, fonts and hidden state, and the controls each seat owns are gathered into
 * four-entry tables listed in the order X, Z, S, Y, so other code reaches a seat's hand, spot,
 * pile, lamp or timer by that seat's index. Lamps and dealer markers come as hidden lit and unlit
 * templates. The on-table images copy a template's picture, and whether one is lit is judged by
 * comparing its picture with the template's. The images around the centre panel keep fixed offsets
 * from it, so moving the panel goes through placeCentrePanel. Hidden labels hold the game's
 * variables as text, starting from their design values.
 */
#include "table/TableForm.h"

#include "forms/Val.h"

namespace qelvo {

namespace {

constexpr Color kYellow = RGB(255, 255, 0);
constexpr Color kGrey = RGB(128, 128, 128);

// Design pictures are made by name at a size in pixels; callers with twips divide by 15 (480 twips
// is 32 pixels).
Picture asset(const QString& name, int w, int h) { return makePicture(name, QSize(w, h)); }

// Gives a label its caption, colour and font in one call and returns it, so it can wrap the label
// that place returns.
Label* text(Label* l, const QString& caption, Color fore, double size, bool bold, int align = kAlignLeft) {
    l->Caption = caption;
    l->ForeColor = fore;
    l->BackStyle = 0;
    l->font.set(&Font::size, size);
    l->font.set(&Font::bold, bold);
    l->Alignment = align;
    return l;
}

// A hidden label used as a variable: its caption, and for some its tag, carry a value as text.
Label* hidden(Label* l, const QString& caption, const QString& tag = {}) {
    l->Caption = caption;
    l->Tag = tag;
    l->Visible = false;
    l->AutoSize = true;
    l->BackStyle = 0;
    return l;
}

// Coordinates are twips. Every line starts hidden.
Line* line(Line* l, double x1, double y1, double x2, double y2, Color c, int width) {
    l->X1 = x1, l->Y1 = y1, l->X2 = x2, l->Y2 = y2;
    l->BorderColor = c;
    l->BorderWidth = width;
    l->Visible = false;
    return l;
}

// The lamps and dealer markers round the centre panel: their offsets from its top-left corner, sizes
// and design pictures.
struct Companion {
    // The control's name on the form.
    const char* name;
    // Points at the TableForm field that receives the image, so one table drives both the
    // constructor and placeCentrePanel.
    Image* TableForm::*member;
    // Offsets from the panel's top-left corner and the size, all in twips. The picture is made at
    // w/15 by h/15 pixels: 480 by 195 twips gives 32 by 13, the size of the horizontal marker
    // templates.
    double dx, dy, w, h;
    const char* picture;
};
const Companion kCompanions[] = {
    {"ImgSD", &TableForm::ImgSD, 0, -220, 480, 195, "marker/h/off"},
    {"ImgSX", &TableForm::ImgSX, 0, -323, 480, 75, "lamp/h/off"},
    {"ImgXD", &TableForm::ImgXD, 0, 510, 480, 195, "marker/h/off"},
    {"ImgXX", &TableForm::ImgXX, 0, 730, 480, 75, "lamp/h/off"},
    {"ImgZD", &TableForm::ImgZD, -230, 0, 195, 480, "marker/v/off"},
    {"ImgZX", &TableForm::ImgZX, -330, 0, 75, 480, "lamp/v/off"},
    {"ImgYD", &TableForm::ImgYD, 510, 0, 195, 480, "marker/v/off"},
    {"ImgYX", &TableForm::ImgYX, 740, 0, 75, 480, "lamp/v/off"},
};
// Where the centre panel rests. The constructor ends by placing it here, which also puts every
// companion around it.
constexpr double kPanelHomeLeft = 4710, kPanelHomeTop = 3960;

}  // namespace

// The arrays in the initialiser list exist before the body runs; the body fills them and adds the
// single controls in the order they are meant to stack.
TableForm::TableForm(Runtime& rt)
    : Form(rt, QStringLiteral("Form1")),
      Img1(addArray<Image>("Img1")),
      Img2(addArray<Image>("Img2")),
      Img3(addArray<Image>("Img3")),
      Img4(addArray<Image>("Img4")),
      LblXK(addArray<Label>("LblXK")),
      LblZK(addArray<Label>("LblZK")),
      LblSK(addArray<Label>("LblSK")),
      LblYK(addArray<Label>("LblYK")),
      ImgXKX(addArray<Image>("ImgXKX")),
      ImgZKX(addArray<Image>("ImgZKX")),
      ImgSKX(addArray<Image>("ImgSKX")),
      ImgYKX(addArray<Image>("ImgYKX")),
      Imgmi(addArray<Image>("Imgmi")),
      Face(addArray<Image>("Face")),
      ImgF(addArray<Image>("ImgF")),
      ImgG(addArray<Image>("ImgG")),
      ImgHS(addArray<Image>("ImgHS")),
      Shape1(addArray<Shape>("Shape1")),
      ImgDB(addArray<Image>("ImgDB")),
      ImgBS(addArray<Image>("ImgBS")),
      ImgBianse(addArray<Image>("ImgBianse")),
      LinBianse(addArray<Line>("LinBianse")),
      LineXC(addArray<Line>("LineXC")),
      LineXK(addArray<Line>("LineXK")),
      LineZK(addArray<Line>("LineZK")),
      LineSK(addArray<Line>("LineSK")),
      LineYK(addArray<Line>("LineYK")),
      Line1(addArray<Line>("Line1")),
      LblZM(addArray<Label>("LblZM")),
      LblYM(addArray<Label>("LblYM")),
      Lbljilu22(addArray<Label>("Lbljilu22")),
      LbljiluW(addArray<Label>("LbljiluW")),
      LblLSD(addArray<Label>("LblLSD")) {
    Caption = QStringLiteral("Qelvo");
    StartUpPosition = 2;
    ScaleWidth = kClientWidth;
    ScaleHeight = kClientHeight;
    BackColor = RGB(0, 128, 0);
    BorderStyle = 1;
    MaxButton = false;
    Icon = ProgramIcon;

    // Bottom of the z-order: the fitted background picture.
    ImgTiao = place(add<Image>("ImgTiao"), 0, 0, kClientWidth, kClientHeight, false);
    ImgTiao->Stretch = true;
    ImgTiao->Enabled = false;

    // Holder frames: they only carry pictures and never show.
    Frame1 = place(add<Frame>("Frame1"), 0, 0, 1200, 1600, false);
    Frame1->DragIcon = asset("cursor/nodrop", 32, 32);
    Face.setContainer(Frame1);
    // One face per card index, face/0 onward. ShufflePile also reads and writes these tags as the
    // count of each card drawn so far.
    for (int i = 0; i < kCardsPerDeck; ++i) {
        Image* f = place(Face.add(i), 0, 0, kCardWidth, kCardHeight);
        f->Picture = asset(QStringLiteral("face/%1").arg(i), 71, 96);
    }
    Frame2 = place(add<Frame>("Frame2"), 0, 0, 1200, 1600, false);
    ImgF.setContainer(Frame2);
    ImgG.setContainer(Frame2);
    // Ten back pictures, indices 0 to 9.
    for (int i = 0; i < 10; ++i) {
        Image* b = place(ImgF.add(i), 0, 0, kCardWidth, kCardHeight);
        b->Picture = asset(QStringLiteral("back/%1").arg(i), 71, 96);
    }
    // Four suit pictures, A to D, then the design emblem at index 4.
    for (int i = 0; i < 5; ++i) {
        Image* g = place(ImgG.add(i), 0, 0, 480, 480);
        g->Picture = i < 4 ? asset(QStringLiteral("suit/%1").arg(QChar(u'A' + i)), 32, 32)
                           : asset("emblem/design", 32, 32);
    }
    Frame3 = place(add<Frame>("Frame3"), 0, 0, 1200, 1600, false);
    Frame5 = place(add<Frame>("Frame5"), 0, 0, 1200, 1600, false);

    // The centre panel's home spot (no picture) and its cross.
    ImgZTD = place(add<Image>("ImgZTD"), 4200, 3600, 1455, 1335);
    line(Line1.add(0), 4320, 4200, 5520, 4200, RGB(0, 0, 0), 1);
    line(Line1.add(1), 4950, 3600, 4950, 4800, RGB(0, 0, 0), 1);

    // The pile: slot 0 anchors the layout and is never a card.
    place(Imgmi.add(0), 1440, 4800, kCardWidth, kCardHeight);
    // Slots exist for the largest pile, kMaxDecks decks. They are first laid out as for one deck;
    // layOutPile later moves only as many as the current decks need.
    for (int i = 1; i <= kMaxDecks * kCardsPerDeck; ++i)
        place(Imgmi.add(i), pileSlotLeft(1440, i, 1), 4800, kCardWidth, kCardHeight, false);

    // Hands.
    hands_ = {&Img1, &Img2, &Img3, &Img4};
    for (int i = 0; i < 5; ++i) place(Img3.add(i), 2280 + 1080 * i, 240, kCardWidth, kCardHeight);
    for (int i = 0; i < 5; ++i) place(Img2.add(i), 240, 2400 + 480 * i, kCardWidth, kCardHeight);
    for (int i = 0; i < 5; ++i) place(Img4.add(i), 8760, 2400 + 480 * i, kCardWidth, kCardHeight);
    for (int i = 0; i < 5; ++i) place(Img1.add(i), 2280 + 1080 * i, 6720, kCardWidth, kCardHeight);
    // The slot pointers are cached per seat for handEmpty and the hand-slot lookups.
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 5; ++i) handSlots_[std::size_t(s)][std::size_t(i)] = (*hands_[std::size_t(s)])[i];

    // Played-card spots and covered piles.
    ImgZC = place(add<Image>("ImgZC"), 1560, 3120, kCardWidth, kCardHeight);
    ImgSC = place(add<Image>("ImgSC"), 4440, 1920, kCardWidth, kCardHeight);
    ImgYC = place(add<Image>("ImgYC"), 7440, 3360, kCardWidth, kCardHeight);
    ImgXC = place(add<Image>("ImgXC"), 4440, 5040, kCardWidth, kCardHeight);
    // The spots in seat order, matching the hands; each later four-entry table follows the same
    // order.
    spots_ = {ImgXC, ImgZC, ImgSC, ImgYC};
    ImgXK = place(add<Image>("ImgXK"), 7920, 6720, kCardWidth, kCardHeight);
    ImgZK = place(add<Image>("ImgZK"), 240, 5880, kCardWidth, kCardHeight);
    ImgSK = place(add<Image>("ImgSK"), 960, 240, kCardWidth, kCardHeight);
    ImgYK = place(add<Image>("ImgYK"), 8760, 840, kCardWidth, kCardHeight);
    piles_ = {ImgXK, ImgZK, ImgSK, ImgYK};
    coveredLabels_ = {&LblXK, &LblZK, &LblSK, &LblYK};
    // Each seat's covered-pile label sits on that pile's top-left corner.
    for (int s = 0; s < 4; ++s) {
        Label* l = place(coveredLabels_[s]->add(0), piles_[s]->Left, piles_[s]->Top, 90, 180, false);
        l->BackStyle = 0;
    }
    const double countLeft[] = {8520, 960, 1680, 9480}, countTop[] = {8160, 7320, 1680, 600};
    const char* countNames[] = {"LblXKZS", "LblZKZS", "LblSKZS", "LblYKZS"};
    for (int s = 0; s < 4; ++s) {
        counts_[s] = place(add<Label>(countNames[s]), countLeft[s], countTop[s], 420, 210, false);
        text(counts_[s], {}, RGB(255, 255, 255), 10.5, false);
    }
    LblXKZS = counts_[0], LblZKZS = counts_[1], LblSKZS = counts_[2], LblYKZS = counts_[3];
    reveals_ = {&ImgXKX, &ImgZKX, &ImgSKX, &ImgYKX};
    const double revealLeft[] = {2160, 360, 1920, 8640}, revealTop[] = {6600, 1680, 360, 4800};
    for (int s = 0; s < 4; ++s)
        place(reveals_[s]->add(0), revealLeft[s], revealTop[s], kCardWidth, kCardHeight, false);

    // Play, cover and cover-all buttons over their backdrops.
    const double buttonLeft[] = {6360, 7200, 8040};
    for (int i = 0; i < 3; ++i) {
        // The play and cover backdrops pass true; the cover-all backdrop passes false, as its
        // label LblQK does.
        Image* b = place(ImgDB.add(i), buttonLeft[i], 6240, 720, 330, i < 2);
        b->Picture = asset("button/backdrop", 48, 22);
    }
    LblCP = text(place(add<Label>("LblCP"), 6360, 6285, 720, 240), "出 牌", kGrey, 12, false, kAlignCenter);
    LblKP = text(place(add<Label>("LblKP"), 7200, 6285, 720, 240), "扣 牌", kGrey, 12, false, kAlignCenter);
    LblQK = text(place(add<Label>("LblQK"), 8040, 6285, 720, 240, false), "全 扣", kGrey, 12, false,
                 kAlignCenter);

    // Turn lamps and dealer markers: X and S horizontal, Z and Y vertical. Their templates.
    Frame3->Visible = false;
    // Makes a lit and an unlit template inside the hidden Frame3, sized from the pictures' pixels
    // times 15. A horizontal lamp is 32 by 5 pixels, 480 by 75 twips; a vertical marker is 13 by
    // 32, 195 by 480, the same sizes as the companions they are copied onto.
    auto lampPair = [&](const char* lit, const char* unlit, bool horizontal, bool isLamp, Image*& litOut,
                        Image*& unlitOut) {
        const QString dir = horizontal ? "h" : "v";
        const QString kind = isLamp ? "lamp" : "marker";
        const int thin = isLamp ? 5 : 13;
        const int w = horizontal ? 32 : thin, h = horizontal ? thin : 32;
        litOut = place(add<Image>(lit, Frame3), 0, 0, w * 15.0, h * 15.0);
        litOut->Picture = asset(kind + "/" + dir + "/lit", w, h);
        unlitOut = place(add<Image>(unlit, Frame3), 0, 0, w * 15.0, h * 15.0);
        unlitOut->Picture = asset(kind + "/" + dir + "/off", w, h);
    };
    lampPair("ImgXXB", "ImgXXY", true, true, ImgXXB, ImgXXY);
    lampPair("ImgZXB", "ImgZXY", false, true, ImgZXB, ImgZXY);
    lampPair("ImgSXB", "ImgSXY", true, true, ImgSXB, ImgSXY);
    lampPair("ImgYXB", "ImgYXY", false, true, ImgYXB, ImgYXY);
    lampPair("ImgXDB", "ImgXDY", true, false, ImgXDB, ImgXDY);
    lampPair("ImgZDB", "ImgZDY", false, false, ImgZDB, ImgZDY);
    lampPair("ImgSDB", "ImgSDY", true, false, ImgSDB, ImgSDY);
    lampPair("ImgYDB", "ImgYDY", false, false, ImgYDB, ImgYDY);
    // Templates only: setMarker copies their pictures onto the on-table markers, and markerUnlit
    // compares against them.
    litLamps_ = {ImgXXB, ImgZXB, ImgSXB, ImgYXB};
    unlitLamps_ = {ImgXXY, ImgZXY, ImgSXY, ImgYXY};
    litMarkers_ = {ImgXDB, ImgZDB, ImgSDB, ImgYDB};
    unlitMarkers_ = {ImgXDY, ImgZDY, ImgSDY, ImgYDY};
    // On the table, round the centre panel (placed below). The design pictures look unlit but are
    // objects of their own, so they never count as lit.
    for (const Companion& c : kCompanions) {
        // The companions are disabled, so they take no mouse.
        Image* img = place(add<Image>(c.name), 0, 0, c.w, c.h);
        img->Picture = asset(c.picture, int(c.w / 15), int(c.h / 15));
        img->Enabled = false;
        this->*c.member = img;
    }
    // The on-table lamps and markers, in seat order; these are the images the lit tests look at.
    lamps_ = {ImgXX, ImgZX, ImgSX, ImgYX};
    markers_ = {ImgXD, ImgZD, ImgSD, ImgYD};

    // Names: yellow, bold 10.5-point, centred; the side seats one character per label.
    auto name = [&](Label* l) { return text(l, {}, kYellow, 10.5, true, kAlignCenter); };
    LblXM = name(place(add<Label>("LblXM"), 2265, 8250, 5400, 210));
    LblSM = name(place(add<Label>("LblSM"), 2280, 30, 5400, 210));
    // A column of five labels, 240 twips apart, one character each. ShowComputerNames centres a
    // shorter name in it.
    for (int i = 0; i < 5; ++i) name(place(LblZM.add(i), 0, 3480 + 240 * i, 240, 210));
    for (int i = 0; i < 5; ++i) name(place(LblYM.add(i), 9840, 3600 + 240 * i, 240, 210));

    // Texts on the table.
    LblWZPZS =
        text(place(add<Label>("LblWZPZS"), 1420, 6240, 420, 210, false), {}, RGB(255, 255, 128), 9, false);
    const double jdLeft[] = {4280, 2760, 4280, 5760}, jdTop[] = {4920, 4080, 3120, 4080};
    const char* jdNames[] = {"LblXJD", "LblZJD", "LblSJD", "LblYJD"};
    Label* jd[4];
    // Each seat's result label, kept both in results_ and in its own named field.
    for (int s = 0; s < 4; ++s)
        results_[s] = jd[s] = text(place(add<Label>(jdNames[s]), jdLeft[s], jdTop[s], 1365, 360, false), {},
                                   RGB(255, 128, 0), 12, true, kAlignCenter);
    LblXJD = jd[0], LblZJD = jd[1], LblSJD = jd[2], LblYJD = jd[3];
    auto alert = [&](const char* n, double l, double t) {
        return text(place(add<Label>(n), l, t, 450, 435, false), "！", RGB(0, 255, 255), 21.75, true);
    };
    LblZT = alert("LblZT", 2760, 4200);
    LblST = alert("LblST", 5640, 3000);
    LblYT = alert("LblYT", 7080, 4440);
    LblXT = alert("LblXT", 5640, 4880);
    alerts_ = {LblXT, LblZT, LblST, LblYT};
    auto notice = [&](const char* n, double l, double t) {
        return text(place(add<Label>(n), l, t, 540, 525, false), "扣", RGB(255, 0, 0), 26.25, true);
    };
    LblZDK = notice("LblZDK", 1560, 2520);
    LblSDK = notice("LblSDK", 3840, 1800);
    LblYDK = notice("LblYDK", 8040, 2760);
    // The human has no notice label: X's entry is null, so callers must skip it.
    notices_ = {nullptr, LblZDK, LblSDK, LblYDK};
    LblSYL = text(place(add<Label>("LblSYL"), 1440, 5520, 7125, 315, false), {}, RGB(128, 255, 255), 13, true,
                  kAlignCenter);
    LblCXKS = text(place(add<Label>("LblCXKS"), 1440, 6240, 7125, 315, false), "确定", RGB(255, 128, 255),
                   15.75, true, kAlignCenter);
    LblCXKS->MousePointer = 99;
    LblTSY = text(place(add<Label>("LblTSY"), 6360, 5850, 2250, 375, false), {}, RGB(255, 0, 255), 9, false);

    // The suit chooser's drawn copy, used over a background picture.
    for (int i = 0; i < 4; ++i) {
        Image* b = place(ImgBianse.add(i), 3840 + 600 * i, 5640, 480, 480, false);
        b->Picture = asset(QStringLiteral("suit/%1").arg(QChar(u'A' + i)), 32, 32);
    }
    // The five strokes draw the chooser's border with a gap in its top edge from 3840 to 4620
    // twips, where the caption label (3880 wide 720, to 4600) sits.
    line(LinBianse.add(0), 3720, 5400, 3720, 6360, kYellow, 3);
    line(LinBianse.add(1), 6240, 6360, 3720, 6360, kYellow, 3);
    line(LinBianse.add(2), 6240, 5400, 6240, 6360, kYellow, 3);
    line(LinBianse.add(3), 6240, 5400, 4620, 5400, kYellow, 3);
    line(LinBianse.add(4), 3840, 5400, 3720, 5400, kYellow, 3);
    // The highlight sits 10 twips left of the first suit at 3840 and is a little larger than it,
    // framing the chosen suit.
    ShpBianse = place(add<Shape>("ShpBianse"), 3830, 5605, 495, 555, false);
    ShpBianse->ShapeKind = kRoundedRectangle;
    ShpBianse->BorderColor = RGB(255, 0, 255);
    ShpBianse->BorderWidth = 3;
    LblBianse = text(place(add<Label>("LblBianse"), 3880, 5280, 720, 180, false), "选择花色", RGB(0, 0, 255),
                     9, false);

    // Drop outlines: corner strokes round the human's spot and pile, corner dots on the others.
    const double xc[8][4] = {{4440, 5040, 4440, 5280}, {5520, 5040, 5520, 5280}, {5520, 6240, 5520, 6480},
                             {4440, 6240, 4440, 6480}, {4440, 5040, 4680, 5040}, {5280, 5040, 5520, 5040},
                             {5280, 6480, 5520, 6480}, {4440, 6480, 4680, 6480}};
    const double xk[8][4] = {{7920, 6720, 7920, 6960}, {7920, 7920, 7920, 8160}, {9000, 6720, 9000, 6960},
                             {9000, 7920, 9000, 8160}, {7920, 6720, 8160, 6720}, {8760, 6720, 9000, 6720},
                             {7920, 8160, 8160, 8160}, {8760, 8160, 9000, 8160}};
    for (int i = 0; i < 8; ++i) {
        line(LineXC.add(i), xc[i][0], xc[i][1], xc[i][2], xc[i][3], RGB(0, 0, 0), 5);
        line(LineXK.add(i), xk[i][0], xk[i][1], xk[i][2], xk[i][3], RGB(0, 0, 0), 5);
    }
    // Each dot is a 15-twip line at a corner of its box. i below 2 takes the left edge and an even
    // i the top, so the dots go top-left, bottom-left, top-right, bottom-right.
    const double dotRect[3][4] = {{240, 5880, 1320, 7320}, {960, 240, 2040, 1680}, {8760, 840, 9840, 2280}};
    pileOutlines_ = {&LineXK, &LineZK, &LineSK, &LineYK};
    ControlArray<Line>* dots[3] = {&LineZK, &LineSK, &LineYK};
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < 4; ++i) {
            const double x = i < 2 ? dotRect[p][0] : dotRect[p][2];
            const double y = i % 2 == 0 ? dotRect[p][1] : dotRect[p][3];
            line(dots[p]->add(i), x, y, x + 15, y + 15, RGB(0, 0, 0), 5);
        }

    // Hidden labels: the game's variables, with their design values.
    Lbljilu1 = hidden(add<Label>("Lbljilu1"), "0");
    Lbljilu2 = hidden(add<Label>("Lbljilu2"), {});
    Lbljilu3 = hidden(add<Label>("Lbljilu3"), {});
    Lbljilu4 = hidden(add<Label>("Lbljilu4"), "0");
    Lbljilu5 = hidden(add<Label>("Lbljilu5"), "10");
    Lbljilu6 = hidden(add<Label>("Lbljilu6"), "14");
    Lbljilu7 = hidden(add<Label>("Lbljilu7"), "5");
    Lbljilu8 = hidden(add<Label>("Lbljilu8"), "0");
    Lbljilu9 = hidden(add<Label>("Lbljilu9"), "0");
    Lbljilu10 = hidden(add<Label>("Lbljilu10"), "999");
    Lbljilu11 = hidden(add<Label>("Lbljilu11"), "14");
    Lbljilu12 = hidden(add<Label>("Lbljilu12"), "0");
    Lbljilu13 = hidden(add<Label>("Lbljilu13"), "0");
    Lbljilu14 = hidden(add<Label>("Lbljilu14"), "-1");
    Lbljilu15 = hidden(add<Label>("Lbljilu15"), "0");
    Lbljilu16 = hidden(add<Label>("Lbljilu16"), "1");
    Lbljilu17 = hidden(add<Label>("Lbljilu17"), "0");
    Lbljilu18 = hidden(add<Label>("Lbljilu18"), "0");
    Lbljilu19 = hidden(add<Label>("Lbljilu19"), "0");
    Lbljilu20 = hidden(add<Label>("Lbljilu20"), "0", "0");
    Lbljilu21 = hidden(add<Label>("Lbljilu21"), "0", "0");
    for (int i = 0; i < 3; ++i) hidden(Lbljilu22.add(i), "-1", "0");
    Lbljilu23 = hidden(add<Label>("Lbljilu23"), "0", "0");
    Lbljilu24 = hidden(add<Label>("Lbljilu24"), "0", "0");
    Lbljilu25 = hidden(add<Label>("Lbljilu25"), "0", "0");
    LbljiluA = hidden(add<Label>("LbljiluA"), "0");
    LbljiluB = hidden(add<Label>("LbljiluB"), "0");
    LbljiluC = hidden(add<Label>("LbljiluC"), "0");
    LbljiluD = hidden(add<Label>("LbljiluD"), "0");
    for (int i = 0; i < 5; ++i) hidden(LbljiluW.add(i), "0");
    LbljiluDJW = hidden(add<Label>("LbljiluDJW"), "1");
    // The points table sits in its holder frame rather than being hidden itself.
    LblLSD.setContainer(Frame5);
    // The points table's labels are made visible, but they lie inside Frame5, which is hidden.
    // Timer1 loads the points file when the first of them has a blank caption.
    for (int i = 0; i < 13; ++i) hidden(LblLSD.add(i), {})->Visible = true;

    // The cheat emblems, hidden holders of their pictures.
    const char* emblems[] = {"Image1", "Image2", "Image3"};
    Image** emblemOut[] = {&Image1, &Image2, &Image3};
    for (int i = 0; i < 3; ++i) {
        *emblemOut[i] = place(add<Image>(emblems[i]), 0, 0, 480, 480, false);
        (*emblemOut[i])->Picture = asset(QStringLiteral("emblem/%1").arg(i + 1), 32, 32);
    }

    // Windowed controls lie above the windowless ones: the centre panel with the suit wheel strip,
    // then the suit chooser frame.
    Picture1 = place(add<PictureBox>("Picture1"), kPanelHomeLeft, kPanelHomeTop, 480, 480);
    Picture1->BackColor = RGB(0, 128, 0);
    Picture2 = place(add<PictureBox>("Picture2", Picture1), 0, 0, 560, 3000);
    Picture2->BackColor = RGB(0, 128, 0);
    // The strip and its frames take no mouse: a press anywhere on the panel is the panel's own.
    Picture2->Enabled = false;
    Shape1.setContainer(Picture2);
    ImgHS.setContainer(Picture2);
    // The first four squares lie behind the four suit frames.
    const double squareTop[] = {480, 960, 1440, 1920, 2880};
    for (int i = 0; i < 5; ++i) {
        Shape* s = place(Shape1.add(i), 0, squareTop[i], 495, 495);
        s->BackStyle = 1;
        s->BackColor = kGrey;
        s->BorderColor = kGrey;
    }
    // Six frames, 480 twips apart: the emblem at 0, suits A to D at 1 to 4, the emblem again at 5.
    // A strip Top of -480 shows suit A and -2400 the last emblem, the wheel's targets.
    for (int k = 0; k < 6; ++k) {
        Image* f = place(ImgHS.add(k), 0, 480 * k, 480, 480);
        f->Picture = (k == 0 || k == 5) ? asset("emblem/design", 32, 32)
                                        : asset(QStringLiteral("suit/%1").arg(QChar(u'A' + k - 1)), 32, 32);
    }

    Frame4 = place(add<Frame>("Frame4"), 3720, 5280, 2535, 1095, false);
    Frame4->Caption = QStringLiteral("选择花色");
    Frame4->BackColor = RGB(0, 128, 0);
    Frame4->ForeColor = RGB(255, 255, 255);
    ImgBS.setContainer(Frame4);
    // The chooser copies its suits from the wheel's frames 1 to 4, so it must come after the
    // frames above are given their pictures.
    for (int i = 0; i < 4; ++i) {
        Image* b = place(ImgBS.add(i), 120 + 600 * i, 360, 480, 480);
        b->Picture = ImgHS[i + 1]->Picture;
    }
    // The drawn copy takes the same four pictures.
    for (int i = 0; i < 4; ++i) ImgBianse[i]->Picture = ImgHS[i + 1]->Picture;
    Shape2 = place(add<Shape>("Shape2", Frame4), 110, 325, 495, 555);
    Shape2->ShapeKind = kRoundedRectangle;
    Shape2->BorderColor = RGB(255, 0, 255);
    Shape2->BorderWidth = 3;

    // The menu bar, and the notification icon's pop-up menu, which never shows in the bar.
    YouXi = addMenu("YouXi", QStringLiteral("游戏(&G)"));
    Xuanxiang = addMenu("Xuanxiang", QStringLiteral("选项"), YouXi);
    Xuanxiang->Shortcut = QStringLiteral("F7");
    YXB = addMenu("YXB", QStringLiteral("英雄榜"), YouXi);
    YXB->Shortcut = QStringLiteral("F8");
    mnucarve = addMenu("mnucarve", QStringLiteral("-"), YouXi);
    TuiChu = addMenu("TuiChu", QStringLiteral("退出(&X)"), YouXi);
    BangZhu = addMenu("BangZhu", QStringLiteral("帮助(&H)"));
    about = addMenu("about", QStringLiteral("&About"), BangZhu);
    // Hidden, so it never shows in the menu bar.
    sys = addMenu("sys", QStringLiteral("系统菜单"));
    sys->Visible = false;
    mnuShow = addMenu("Show", QStringLiteral("还原"), sys);
    mnuc1 = addMenu("mnuc1", QStringLiteral("-"), sys);
    Exit = addMenu("Exit", QStringLiteral("退出"), sys);

    // Timers with their design intervals, all disabled.
    Timer1 = addTimer("Timer1", 1);
    Timer2 = addTimer("Timer2", 25);
    Timer3 = addTimer("Timer3", 10);
    Timer4 = addTimer("Timer4", 100);
    Timer5 = addTimer("Timer5", 50);
    Timer6 = addTimer("Timer6", 750);
    Timer7 = addTimer("Timer7", 500);
    Timer8 = addTimer("Timer8", 300);
    Timer9 = addTimer("Timer9", 3000);
    Timer10 = addTimer("Timer10", 45);
    Timer11 = addTimer("Timer11", 3500);
    Timer12 = addTimer("Timer12", 2000);
    TZ = addTimer("TZ", 1000);
    TS = addTimer("TS", 1000);
    TY = addTimer("TY", 1000);
    TXZ = addTimer("TXZ", 150);
    TZZ = addTimer("TZZ", 200);
    TSZ = addTimer("TSZ", 200);
    TYZ = addTimer("TYZ", 200);
    TZDK = addTimer("TZDK", 800);
    TSDK = addTimer("TSDK", 800);
    TYDK = addTimer("TYDK", 800);
    // The human has no turn or notice timer: X's entries are null.
    turnTimers_ = {nullptr, TZ, TS, TY};
    refillTimers_ = {TXZ, TZZ, TSZ, TYZ};
    noticeTimers_ = {nullptr, TZDK, TSDK, TYDK};

    // Last, as the companions it moves must already exist.
    placeCentrePanel(kPanelHomeLeft, kPanelHomeTop);
}

// Moves the panel and keeps every companion at its offset: at the home spot the lamp ImgXX goes to
// 4710, 3960 + 730 = 4690.
void TableForm::placeCentrePanel(double x, double y) {
    Picture1->Left = x;
    Picture1->Top = y;
    for (const Companion& c : kCompanions) (this->*c.member)->Move(x + c.dx, y + c.dy);
}

// The human and the top seat each have one label; a side seat returns its whole column of five, in
// the array's order.
std::vector<Label*> TableForm::nameLabels(Seat s) const {
    switch (s) {
        case Seat::X:
            return {LblXM};
        case Seat::S:
            return {LblSM};
        case Seat::Z:
        case Seat::Y: {
            std::vector<Label*> column;
            for (auto& [i, l] : s == Seat::Z ? LblZM : LblYM) column.push_back(l);
            return column;
        }
    }
    // Reached only for a seat outside the four, and then no labels are returned.
    return {};
}

// A slot with an empty tag holds no card; refills and plays leave emptied slots with cleared tags.
bool TableForm::handEmpty(Seat s) const {
    for (const Image* slot : handSlots_[seatIndex(s)])
        if (!slot->Tag.isEmpty()) return false;
    return true;
}

// Copies the lit or unlit template's picture, so markerUnlit can later tell the state by comparing
// pictures.
void TableForm::setMarker(Seat s, bool lit) {
    markers_[seatIndex(s)]->Picture = (lit ? litMarkers_ : unlitMarkers_)[seatIndex(s)]->Picture;
}

void TableForm::layOutPile() {
    const int d = decks();
    // Slot 0 is read once: the slots above it are laid out at every round's reset, 216 with four decks.
    const double left0 = Imgmi[0]->Left, top = Imgmi[0]->Top;
    // Only the current pile's slots are moved: 216 with four decks, and the rest stay where they
    // are.
    for (int i = 1; i <= d * kCardsPerDeck; ++i) Imgmi[i]->Move(pileSlotLeft(left0, i, d), top);
}

}  // namespace qelvo

namespace qelvo {

// True only when the marker holds a picture that samePicture finds equal to the unlit template's.
// A marker with no picture, or with its design picture, is not unlit. Timer2 starts the roulette
// only when all four are.
bool TableForm::markerUnlit(Seat s) const {
    return markers_[seatIndex(s)]->Picture &&
           samePicture(markers_[seatIndex(s)]->Picture, unlitMarkers_[seatIndex(s)]->Picture);
}

// The first seat in the given order whose lamp is lit. The seat pointer may be null; when no lamp
// is lit, it is left untouched and false is returned.
bool TableForm::litLampSeat(const SeatOrder& order, Seat* seat) const {
    for (Seat s : order)
        if (lampLit(s)) {
            if (seat) *seat = s;
            return true;
        }
    return false;
}

// As litLampSeat, for the dealer markers.
bool TableForm::litMarkerSeat(const SeatOrder& order, Seat* seat) const {
    for (Seat s : order)
        if (markerLit(s)) {
            if (seat) *seat = s;
            return true;
        }
    return false;
}

// Puts out all four lamps; Timer4 calls it before lighting the next seat to deal to.
void TableForm::putOutLamps() {
    for (Seat s : kTopFirstOrder) setLamp(s, false);
}

// Puts out all four markers; each roulette tick calls it before lighting the seat the roulette has
// reached.
void TableForm::putOutMarkers() {
    for (Seat s : kTopFirstOrder) setMarker(s, false);
}

}  // namespace qelvo
