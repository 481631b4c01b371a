// The lowest-score records: their reset.
#include <gtest/gtest.h>

#include "scoring/RecordSettings.h"
#include "services/Dialogs.h"
#include "services/Settings.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"

namespace qelvo {
namespace {

// The cases cover every answer pair that reaches the code: only Yes to the first question followed
// by No to the second counts as a confirmed reset, because the second box asks whether to cancel
// now.
TEST(RecordsReset, OnlyYesThenNoResetsAndTheKindsStay) {
    struct Case {
        int first, second;
        bool resets;
    } cases[] = {
        {vbYes, vbNo, true},
        {vbYes, vbYes, false},
        {vbNo, vbNo, false},
        {vbCancel, vbNo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first << "/" << c.second);
        MemorySettings s;
        const Options o(s);
        // Every stored value differs from what a reset writes (165 and 2 points, the name
        // tarnevik, levels 3/2/2), so each later check tells a reset from no reset.
        for (const char* key : {"单局点", "单回合点"}) s.save(key, "1.5");
        for (const char* key : {"单局名", "单回合名"}) s.save(key, "某人");
        for (const char* key : {"左单局级别", "上单局级别", "左单回合级别", "上单回合级别"}) s.save(key, "1");
        for (const char* key : {"右单局级别", "右单回合级别"}) s.save(key, "3");
        // The record kinds are set to C so the test can confirm that a reset leaves them alone.
        for (const char* key : {"DJL", "DHHL"}) s.save(key, "C");
        // The answers are used in call order; when the first is No or Cancel, the second is never
        // asked for.
        testing::ScriptedDialogs dialogs;
        dialogs.answer(c.first);
        dialogs.answer(c.second);
        ResetRecords(o, dialogs);

        const auto& boxes = dialogs.calls();
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QStringLiteral("确定要重置最低分纪录吗？"));
        EXPECT_EQ(boxes[0].style, vbYesNo + vbQuestion);
        if (c.first == vbYes) {
            EXPECT_EQ(boxes.at(1).text, QStringLiteral("此操作不可恢复，现在取消操作吗？"));
        }
        // One box when the first answer is not Yes, two after Yes then Yes, three after a reset,
        // the third being the done notice.
        EXPECT_EQ(boxes.size(), c.resets ? 3u : c.first == vbYes ? 2u : 1u);
        if (c.resets) {
            EXPECT_EQ(boxes[2].text, QStringLiteral("分数纪录已重置！\r请到英雄榜查看。"));
        }

        const StoredRecord game = readRecord(o, gameRecordKeys());
        const StoredRecord round = readRecord(o, roundRecordKeys());
        EXPECT_EQ(s.get("单局点", "?"), c.resets ? QStringLiteral("165") : QStringLiteral("1.5"));
        EXPECT_EQ(s.get("单回合点", "?"), c.resets ? QStringLiteral("2") : QStringLiteral("1.5"));
        EXPECT_EQ(game.name, c.resets ? QStringLiteral("tarnevik") : QStringLiteral("某人"));
        EXPECT_EQ(round.name, c.resets ? QStringLiteral("tarnevik") : QStringLiteral("某人"));
        for (const StoredRecord* r : {&game, &round}) {
            // Levels run left, top, right, matching how they were saved above: 1, 1, 3 before a
            // reset and 3, 2, 2 after one.
            EXPECT_EQ(r->levels[0], c.resets ? "3" : "1");
            EXPECT_EQ(r->levels[1], c.resets ? "2" : "1");
            EXPECT_EQ(r->levels[2], c.resets ? "2" : "3");
            EXPECT_EQ(r->kind, QStringLiteral("C"));
        }
    }
}

}  // namespace
}  // namespace qelvo
