// Voice-message texts read and written from Lua, the shown duration, the transcripts and the
// auto-play queue.
#include <gtest/gtest.h>

#include "../engine_core/support.h"
#include "host/events/event_manager.h"
#include "host/lua/lumo_manager.h"
#include "platform/voice/voice_msg.h"

namespace {

using VUSK::Engine::Common::LumoManager;
using VUSK::Game::CVoiceMgr;

struct VoiceMsg : ::testing::Test {
  core_test::LogCapture log;
  VoiceMsg() {
    LumoManager::CreateLuaEnv();
    LumoManager::RegisterCFunction();
    CVoiceMgr::voice2TextDict.clear();
    CVoiceMgr::voicePlayStateDict.clear();
    CVoiceMgr::ClearAutoPlayVoice();
    // `show` writes "none" for nil but nothing for an empty string, so "abc|3.5||" and
    // "abc|3.5||none" tell an empty extra from a nil one.
    lua(R"(
      Msg, Mgr = Host.VUSK.Game.CVoiceMsg, Host.VUSK.Game.CVoiceMgr
      function show(m)
        if m == nil then return "none" end
        local function f(v) return v == nil and "none" or tostring(v) end
        return f(m.VoiceId) .. "|" .. f(m.Duration) .. "|" .. f(m.Text) .. "|" .. f(m.ExtraText)
      end
    )");
  }
  // A test's listener holds references to its local variables, so it is removed before another
  // test can raise the event.
  ~VoiceMsg() override {
    EventManager::RemoveAllListener(EnumEventType::NewVoiceTextReady);
    LumoManager::DisposeLuaEnv();
  }
  reflect::ValueList lua(const std::string& code) { return LumoManager::DoLuaScript(code); }
  std::string text(const std::string& expression) { return lua("return " + expression)[0].as_text(); }
};

TEST_F(VoiceMsg, TextsReadAsTheirMembersOrAsNone) {
  // The three keys voiceId, duration and text must be present, but only the duration's type can
  // reject a message: null reads as 0 and "2.25" as a number, while "long" and true fail. A
  // non-string in a text member just reads as nil, and a missing extra reads as empty.
  const struct {
    const char* text;
    const char* read;  // voice id | duration | transcript | extra
    bool voice;
  } cases[] = {
      {R"(voice://{"voiceId":"abc","duration":3.5,"text":""})", "abc|3.5||", true},
      {R"(voice://{"voiceId":"abc","duration":3.5,"text":"","extra":5})", "abc|3.5||none", true},
      {R"(voice://{"voiceId":"abc","duration":null,"text":"hi","extra":"x"})", "abc|0.0|hi|x", true},
      {R"(voice://{"voiceId":"abc","duration":"2.25","text":""})", "abc|2.25||", true},
      {R"(voice://{"voiceId":7,"duration":1,"text":false})", "none|1.0|none|", true},
      {R"(voice://{"voiceId":"abc","duration":3.5})", "none", false},
      {R"(voice://{"voiceId":"abc","text":""})", "none", false},
      {R"(voice://{"voiceId":"abc","duration":"long","text":""})", "none", false},
      {R"(voice://{"voiceId":"abc","duration":true,"text":""})", "none", false},
      {R"(Voice://{"voiceId":"abc","duration":3.5,"text":""})", "none", false},
      {R"(voice://["abc",3.5,""])", "none", false},
      {R"(voice://{"voiceId":)", "none", false},
      {"voice://", "none", false},
      {"", "none", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The level-two long bracket lets quotes and single square brackets through unescaped, as the
    // array row needs.
    lua("t = [==[" + std::string(c.text) + "]==]");
    EXPECT_EQ(text("show(Msg.Parse(t))"), c.read);
    EXPECT_EQ(lua("return Msg.isVoiceMsg(t), Mgr.Inst:IsVoice(t)"), (reflect::ValueList{c.voice, c.voice}));
  }
  EXPECT_EQ(lua("return Msg.QuickCheckVoiceMsg('voice://x'), Msg.QuickCheckVoiceMsg(''), "
                "Msg.QuickCheckVoiceMsg(nil), Mgr.Inst:QuickCheckVoiceMsg('voice:/')"),
            (reflect::ValueList{true, false, false, false}));
  EXPECT_EQ(text("Msg.PREFIX"), "voice://");
}

TEST_F(VoiceMsg, WrittenInOrderAndShownInWholeSecondsUpToThirty) {
  // A whole duration is still written with a decimal, 2 as 2.0, and a nil extra becomes an empty
  // string.
  EXPECT_EQ(text("Msg.Encapsulate('abc', 2, '', nil)"),
            R"({"voiceId":"abc","duration":2.0,"text":"","extra":""})");
  EXPECT_EQ(text("Msg.Encapsulate('a\"b', 1.5, 'hi', 'x')"),
            R"({"voiceId":"a\"b","duration":1.5,"text":"hi","extra":"x"})");
  // What the writer writes, the reader reads back.
  EXPECT_EQ(text("show(Msg.Parse(Msg.PREFIX .. Mgr.Inst:Encapsulate(Msg.Parse(Msg.PREFIX .. "
                 "Msg.Encapsulate('v.opus', 4.25, 'words', 'e')))))"),
            "v.opus|4.25|words|e");
  EXPECT_TRUE(lua("return Mgr.Inst:Encapsulate(nil) == nil")[0].as_bool());
  // Durations round up and stop at 30: 0.2 shows 1, 29.01 shows 30 and 95 shows 30. Zero stays 0.
  for (const auto& [seconds, shown] :
       {std::pair{0.2, 1}, {1.0, 1}, {29.01, 30}, {30.0, 30}, {95.0, 30}, {0.0, 0}}) {
    lua("m = Msg() m.Duration = " + std::to_string(seconds));
    EXPECT_EQ(lua("return m.DurationDisplayValue")[0].as_int(), shown) << seconds;
  }
}

TEST_F(VoiceMsg, ALaterCopyWithATranscriptReplacesOneWithout) {
  lua(R"(
    bare = Msg.PREFIX .. Msg.Encapsulate('v1', 2, '', nil)
    told = Msg.PREFIX .. Msg.Encapsulate('v1', 2, 'hello', nil)
    other = Msg.PREFIX .. Msg.Encapsulate('v2', 2, 'hello', nil)
  )");
  // The newer text is returned only if both are voice messages with the same id and the older one
  // has no transcript; otherwise the answer is nil.
  EXPECT_EQ(
      lua("return Mgr.Inst:UpdateVoiceMsg(bare, told) == told, Mgr.Inst:UpdateVoiceMsg(told, told) == nil, "
          "Mgr.Inst:UpdateVoiceMsg(bare, other) == nil, Mgr.Inst:UpdateVoiceMsg('hi', told) == nil"),
      (reflect::ValueList{true, true, true, true}));

  std::vector<std::string> ready;
  EventManager::AddListener(
      EnumEventType::NewVoiceTextReady,
      reflect::Delegate<void(std::string, std::string)>::from(
          [&](std::string id, std::string words) { ready.push_back(id + "=" + words); }));
  // The first transcript of an id wins: 'second' is neither stored nor announced.
  lua("Mgr.Inst:AddVoiceText('v1', 'first') Mgr.Inst:AddVoiceText('v1', 'second') "
      "Mgr.Inst:AddVoiceText('v2', 'x')");
  EXPECT_EQ(ready, (std::vector<std::string>{"v1=first", "v2=x"}));
  EXPECT_EQ(lua("return Mgr.Inst:GetVoiceText('v1'), Mgr.Inst:GetVoiceText('v9')"),
            (reflect::ValueList{"first", ""}));
}

TEST_F(VoiceMsg, TheAutoPlayQueueKeepsTimeOrderAndFinishingDropsTheOlderOnes) {
  const auto queue = [&] {
    return text(R"((function()
      local out = {}
      for _, v in ipairs(Mgr.autoPlayVoiceList) do out[#out + 1] = v.voiceId end
      return table.concat(out, " ")
    end)())");
  };
  // Arguments are id, time and a group number. Later arrivals are sorted in by time, and equal
  // times keep their order of arrival: e (6) goes between a (5) and b (7), f (1) goes to the
  // front, and b, c, d stay as added.
  lua(R"(
    Mgr.AddAutoPlayVoice('a', 5, 1) Mgr.AddAutoPlayVoice('b', 7, 2) Mgr.AddAutoPlayVoice('c', 7, 1)
    Mgr.AddAutoPlayVoice('d', 7, 2) Mgr.AddAutoPlayVoice('e', 6, 1) Mgr.AddAutoPlayVoice('f', 1, 2)
  )");
  EXPECT_EQ(queue(), "f a e b c d");
  lua("Mgr.RemoveAutoPlayVoice('zz')");
  EXPECT_EQ(queue(), "f a e b c d");
  // Clearing with a number removes that group only, here f, b and d.
  lua("Mgr.ClearAutoPlayVoice(2)");
  EXPECT_EQ(queue(), "a e c");
  // The queue is a e c g at this point. Removing e also drops a, which stands before it, and marks
  // both as played.
  lua("Mgr.AddAutoPlayVoice('g', 8, 1) Mgr.RemoveAutoPlayVoice('e')");
  EXPECT_EQ(queue(), "c g");
  EXPECT_EQ(lua("return Mgr.Inst:AlreadyBeenPlayed('a'), Mgr.Inst:AlreadyBeenPlayed('e'), "
                "Mgr.Inst:AlreadyBeenPlayed('c'), Mgr.HasAutoPlayVoice(), Mgr.GetAutoPlayVoice()"),
            (reflect::ValueList{true, true, false, false, ""}));
  // Marking c twice leaves one entry. With a and e that makes three, so voices that were merely
  // cleared, such as g, are not marked as played.
  lua("Mgr.Inst:SetAlreadyBeenPlayed('c') Mgr.Inst:SetAlreadyBeenPlayed('c') Mgr.ClearAutoPlayVoice()");
  EXPECT_EQ(CVoiceMgr::voicePlayStateDict.size(), 3u);
  EXPECT_EQ(queue(), "");
}

TEST_F(VoiceMsg, ShortNameStillFindsTheMessageClass) {
  EXPECT_TRUE(
      lua("return Host.CVoiceMsg == Host.VUSK.Game.CVoiceMsg and Host.VoiceRecordInfo ~= nil")[0].as_bool());
}

}  // namespace
