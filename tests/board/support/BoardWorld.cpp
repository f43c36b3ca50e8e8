#include "board/support/BoardWorld.h"
#include "board/support/TestPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Engine/input/TouchDispatcher.h"
#include "Engine/platform/AudioEngine.h"
#include "Engine/platform/FileUtils.h"
#include "Engine/runtime/Director.h"
#include "Engine/runtime/Scheduler.h"
#include "Framework/CSingleton.h"
#include "Framework/CSoundManager.h"
#include "Framework/CSpriteManager.h"
#include "Framework/UTIL.h"

namespace board_test {

namespace {

struct SpriteRow
{
    int id;
    const char* frame;
};

// The sprite ids the board and its blocks draw with.
constexpr SpriteRow kBoardSprites[] = {
    {2, "Block_Transparent"},    {3, "Block01_01"},           {4, "Block01_02"},
    {5, "Block01_03"},           {6, "Block01_04"},           {7, "Block01_05"},
    {8, "Block01_01_blank"},     {9, "Block01_02_blank"},     {10, "Block01_03_blank"},
    {11, "Block01_04_blank"},    {12, "Block01_05_blank"},    {13, "Block01_01_selected"},
    {14, "Block01_02_selected"}, {15, "Block01_03_selected"}, {16, "Block01_04_selected"},
    {17, "Block01_05_selected"}, {18, "BlockBomb_01"},        {19, "BlockBomb_02"},
    {20, "BlockBomb_03"},        {21, "BlockBomb_Gold_01"},   {22, "BlockBomb_Gold_02"},
    {23, "BlockBomb_Gold_03"},   {24, "BlockBomb_Cold"},      {25, "BlockItem_01"},
    {26, "BlockItem_02"},        {27, "BlockItem_03"},        {28, "BlockItem_04"},
    {29, "BlockItem_05"},        {62, "Block_BackEffect"},
};

struct SoundRow
{
    int id;
    const char* file;
};

// Looked up by file name in SoundIdOf; the ids have a gap at 23.
constexpr SoundRow kSounds[] = {
    {1, "SE_Broken01"},     {2, "SE_Broken02"},    {3, "SE_Down"},         {4, "SE_BombLastBoom"},
    {5, "SE_BombMultiple"}, {6, "SE_Go"},          {7, "SE_Ready"},        {8, "SE_TimeUp"},
    {9, "SE_Fever"},        {10, "SE_GameOver"},   {11, "SE_Good"},        {12, "SE_ItemBlackHole"},
    {13, "SE_ItemLaser"},   {14, "SE_ItemMeteor"}, {15, "SE_ItemNuclear"}, {16, "SE_ItemPaint"},
    {17, "SE_BestScore"},   {18, "SE_LevelUp"},    {19, "SE_RankUp"},      {20, "SE_OpenChest"},
    {21, "SE_GetStar"},     {22, "SE_GetCoin"},    {24, "SE_Pop"},         {25, "SE_Freeze"},
};

// Cuts the folder and the extension: a path ending in "/SE_Down.wav" becomes "SE_Down" and gives
// 3. Without a slash, npos + 1 wraps to 0 and the whole text is kept. A name that is not in the
// table gives -1.
int SoundIdOf(const std::string& path)
{
    std::string name = path.substr(path.find_last_of('/') + 1);
    name = name.substr(0, name.find('.'));
    for (const SoundRow& row : kSounds) {
        if (name == row.file) {
            return row.id;
        }
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- TestRule

void TestRule::Init()
{
    // Tells whether the board pointer was already set when the hook ran, which makes the order of
    // the set-up visible in the log.
    Log(m_pPlayBoard == nullptr ? "Init board unset" : "Init board set");
}

void TestRule::Start()
{
    Log("Start");
}

void TestRule::SetPlayBoardImpl()
{
    Log(m_pPlayBoard == nullptr ? "SetPlayBoardImpl board unset" : "SetPlayBoardImpl board set");
}

void TestRule::CheckBlockRemove(std::vector<CBlock*>& list, CPlayBoard::stConfig& config)
{
    Log("CheckBlockRemove " + std::to_string(list.size()));
    // Plays a rule that takes all blocks out of the removal. They are reset before the list is
    // cleared, because the list is the only way to reach them here.
    if (bEmptyTheList) {
        for (CBlock* const block : list) {
            block->Reset();
        }
        list.clear();
        return;
    }
    int sound = 1;
    for (std::size_t j = 0; j < list.size(); ++j) {
        // The start is staggered by position: with a delay step of 0.1 s the blocks begin at 0,
        // 0.1 and 0.2 s.
        list[j]->Removing(static_cast<float>(j) * config.fDelayStep, config.fRemoveTime, sound, 1);
        if (config.bSingleSound) {
            // With a single sound, only the first block passes 1 and the rest pass 0.
            sound = 0;
        }
    }
}

void TestRule::BlockRemoveAndDownEnd()
{
    Log("BlockRemoveAndDownEnd");
}

// The entry is written before the callback runs, so whatever the callback logs follows the
// question that caused it.
int TestRule::GetCreateBlockType(const bool force)
{
    Log(force ? "GetCreateBlockType force" : "GetCreateBlockType");
    if (fnOnCreateType) {
        fnOnCreateType();
    }
    return force ? nRemixType : nCreateType;
}

int TestRule::GetCreateBlockTypeCount()
{
    return nCreateCount;
}

// Logs first, since the base then updates combo and score and may call the delegate; those lines
// come after this one.
void TestRule::RemoveBlocks()
{
    Log("RemoveBlocks removed " + std::to_string(m_pPlayBoard->m_nRemoveCount));
    CPlayBoardRule::RemoveBlocks();
}

void TestRule::ComboReset()
{
    Log("rule ComboReset");
}

int TestRule::GetNowScore()
{
    // A chain of 3 that removes 3 blocks gives 600 + 600 - 600 = 600; with 4 and 4 it is 1000.
    return 200 * m_pPlayBoard->m_nSelectCount + 200 * m_pPlayBoard->m_nRemoveCount - 600;
}

void TestRule::Log(const std::string& text) const
{
    // A rule without a log drops the text, so the hooks also work outside a BoardWorld.
    if (pLog != nullptr) {
        pLog->push_back(text);
    }
}

// ---------------------------------------------------------------- RecordingDelegate

void RecordingDelegate::ComboReset()
{
    // Counted as well as logged: the counter answers how often, the log answers in which order
    // with the other calls.
    ++nComboResets;
    m_log.push_back("delegate ComboReset");
}

void RecordingDelegate::UpdateComboCount(const int combo)
{
    vecComboCounts.push_back(combo);
    m_log.push_back("delegate UpdateComboCount " + std::to_string(combo));
}

void RecordingDelegate::UpdateScore(const int shownScore)
{
    vecScores.push_back(shownScore);
    m_log.push_back("delegate UpdateScore " + std::to_string(shownScore));
}

void RecordingDelegate::NoMoves()
{
    ++nNoMoves;
    m_log.push_back("delegate NoMoves");
}

// ---------------------------------------------------------------- TouchForwardLayer

TouchForwardLayer* TouchForwardLayer::create()
{
    // After autorelease the caller holds no reference of its own; the layer lives on through the
    // parent it is added to.
    auto* const layer = new TouchForwardLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

void TouchForwardLayer::registerWithTouchDispatcher()
{
    engine::TouchDispatcher::shared().addTargetedHandler(this, this, 0, true);
}

bool TouchForwardLayer::touchBegan(engine::Touch& touch)
{
    // Comes before the input check, so a touch disarms the hint even while the input is off.
    if (pBoard != nullptr && bClearHintOnBegan) {
        pBoard->m_bHintPending = false;
    }
    if (pBoard != nullptr && InputOn()) {
        pBoard->TouchBegan(touch.location());
    }
    // The touch is claimed even without a board or with the input off. Its moves and its end
    // therefore still arrive, and each handler checks the input for itself.
    return true;
}

void TouchForwardLayer::touchMoved(engine::Touch& touch)
{
    if (pBoard != nullptr && InputOn()) {
        pBoard->TouchMoved(touch.location());
    }
}

void TouchForwardLayer::touchEnded(engine::Touch& touch)
{
    if (pBoard != nullptr && InputOn()) {
        pBoard->TouchEnded(touch.location());
    }
}

// ---------------------------------------------------------------- BoardWorld

TestPlayer::TestPlayer(BoardWorld& world)
    : TestPlayer([&world] { return &world.Board(); },
                 {[&world](const engine::Point& p) { world.Began(p); },
                  [&world](const engine::Point& p) { world.Moved(p); },
                  [&world](const engine::Point& p) { world.Ended(p); }})
{
}

BoardWorld::BoardWorld(const WorldOptions options, const std::string& resourceRoot) : m_options(options)
{
    // The resource paths must be set before the sprites and sounds below are loaded from them.
    engine::FileUtils& files = engine::FileUtils::shared();
    files.setResourceRoot(resourceRoot.empty() ? std::string(QVX_SOURCE_DIR) + "/Resources" : resourceRoot);
    files.setResourceFolder("iphone");
    files.setPopupOnMissingFile(false);

    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    for (const SpriteRow& row : kBoardSprites) {
        sprites->AddSpriteInfo(row.id, row.frame);
    }
    if (m_options.bLoadSheet) {
        sprites->CreateSpriteFrames("Play", false);
    }
    CSingleton<CSoundManager>::GetSingleton()->Load();
    // Drops whatever loading recorded, so PlayedSounds starts empty for this world.
    engine::AudioEngine::shared().clearRecord();

    engine::Director& director = engine::Director::shared();
    // The director outlives a world, so only the first world in the process makes a scene; later
    // ones add their layer to it.
    if (director.runningScene() == nullptr) {
        engine::Scene* const scene = engine::Scene::create();
        director.runWithScene(scene);
    }
    m_pScene = director.runningScene();
    m_pLayer = TouchForwardLayer::create();
    m_pScene->addChild(m_pLayer);
    m_pLayer->setTouchEnabled(true);
    m_pLayer->bClearHintOnBegan = m_options.bClearHintOnTouch;
}

BoardWorld::~BoardWorld()
{
    // A replay left on by a test would otherwise feed the next world its values.
    UTIL::StopRandReplayForTest();
    // A touch a test left open must not swallow the next world's first touch.
    engine::TouchDispatcher::shared().cancelAllTouches();
    // Has to come before the layer goes, because it detaches the board from that layer.
    DestroyBoard();
    m_pLayer->setTouchEnabled(false);
    m_pLayer->removeFromParent();
    // DestroyBoard loads the sheet again for a possible next board; with the world ending, the
    // frames are dropped once more.
    CSingleton<CSpriteManager>::GetSingleton()->RemoveAllSpriteFrames();
}

// Does not take down an earlier board, so DestroyBoard must run before a second Build. The seed is
// set first, ahead of anything that might draw while the board is made.
void BoardWorld::Build(const long seed, const std::vector<std::string>& layout)
{
    ::srand48(seed);
    m_pBoard = new CPlayBoard();
    bool made = false;
    if (m_options.bPlayModeRule) {
        // The board makes its own rule here, so m_pRule, which points to a TestRule, stays unset
        // in this mode.
        made = m_pBoard->init();
    } else {
        auto rule = std::make_unique<TestRule>();
        // The board takes over the rule in InitWithRule, so the plain pointer is taken before the
        // move. The log is attached before the call too, so that hooks run during the
        // initialisation are recorded.
        m_pRule = rule.get();
        m_pRule->pLog = &m_log;
        made = m_pBoard->InitWithRule(std::move(rule));
    }
    EXPECT_TRUE(made) << "the board could not be initialised";
    m_pLayer->addChild(m_pBoard);
    // Gives up the reference from new. The layer now keeps the board alive, and m_pBoard only
    // points to it.
    m_pBoard->release();
    m_pLayer->pBoard = m_pBoard;
    if (m_pBoard->m_pRule != nullptr) {
        // A delegate from the options goes before the world's own. Either is set only after the
        // initialisation, so hooks that ran there had none from here.
        m_pBoard->m_pRule->m_pDelegate = m_options.pDelegate != nullptr ? m_options.pDelegate : &m_delegate;
    }
    m_pBoard->m_stTemplateConfig = {0.25f, 0.0f, 0.1f, true, false, true, m_options.nColorCount, true};
    // This hook sees the rule, the delegate and the template in place but no blocks yet, the last
    // chance to change what CreateBlocks works with.
    if (m_fnBeforeBlocks) {
        m_fnBeforeBlocks(*m_pBoard);
    }

    // The driver comes before the blocks, as the play layer's update does.
    CPlayBoard* const board = m_pBoard;
    // The callback holds a plain pointer to the board. DestroyBoard must remove it through the
    // same token before the board goes.
    engine::Scheduler::shared().schedule(&m_nDriverToken, "board",
                                         [board](const float dt) { board->Update(dt); });

    if (!layout.empty()) {
        // The layout is not written into the grid: the random draws are replaced by values that
        // make the board's own remix produce it.
        UTIL::ReplayRandForTest(RemixValuesFor(layout));
    }
    m_pBoard->CreateBlocks(kRows, kColumns, m_options.fOriginY);
    if (!layout.empty()) {
        // Ends the replay at once, so draws made during play no longer come from the layout.
        UTIL::StopRandReplayForTest();
    }
    if (m_fnAfterBlocks) {
        m_fnAfterBlocks(*m_pBoard);
    }
    // Armed last, after the blocks and both hooks.
    if (m_options.bHint) {
        m_pBoard->m_nHintEnable = 1;
        m_pBoard->m_bHintPending = true;
    }
}

void BoardWorld::SetBlockHooks(std::function<void(CPlayBoard&)> before,
                               std::function<void(CPlayBoard&)> after)
{
    m_fnBeforeBlocks = std::move(before);
    m_fnAfterBlocks = std::move(after);
}

// Keeps the pointer, not the value: a test can flip its bool and later touches follow it. The bool
// must live as long as the layer may read it.
void BoardWorld::SetInputGate(const bool* const gate)
{
    m_pLayer->pInputGate = gate;
}

int BoardWorld::Colour(const char letter) const
{
    // Letters count from 'a' into the board's list of block ids, so 'c' is the third entry. Needs
    // a built board and a letter within the list.
    return m_pBoard->GetBlockIDList()[static_cast<std::size_t>(letter - 'a')];
}

void BoardWorld::DestroyBoard()
{
    // Stops the updates first, so that none can reach a board that is already gone.
    engine::Scheduler::shared().unscheduleAll(&m_nDriverToken);
    if (m_pBoard != nullptr) {
        // The layer forgets the board before removing it, since the removal drops the reference
        // that kept it alive. Without a board this part is skipped, so a second call does no harm
        // to the pointers.
        m_pLayer->pBoard = nullptr;
        m_pLayer->removeChild(m_pBoard);
        m_pBoard = nullptr;
        m_pRule = nullptr;
    }
    // As at a scene switch: batch 1 is free for the next board.
    CSpriteManager* const sprites = CSingleton<CSpriteManager>::GetSingleton();
    sprites->RemoveAllSpriteFrames();
    if (m_options.bLoadSheet) {
        sprites->CreateSpriteFrames("Play", false);
    }
}

void BoardWorld::Step(const int frames)
{
    for (int i = 0; i < frames; ++i) {
        // A whole engine frame: the scheduled board update runs in it along with actions and other
        // scheduled work.
        engine::Director::shared().stepFrame(kDt);
    }
}

void BoardWorld::Began(const engine::Point& point)
{
    // Shared by all worlds in the process, so no two touches get the same id. Moved and Ended use
    // the latest one, which allows one open touch at a time.
    static int s_nextTouchId = 0;
    m_nTouchId = ++s_nextTouchId;
    engine::TouchDispatcher::shared().touchBegan(m_nTouchId, point);
}

void BoardWorld::Moved(const engine::Point& point)
{
    engine::TouchDispatcher::shared().touchMoved(m_nTouchId, point);
}

void BoardWorld::Ended(const engine::Point& point)
{
    engine::TouchDispatcher::shared().touchEnded(m_nTouchId, point);
}

engine::Point BoardWorld::Cell(const int row, const int column) const
{
    // The order changes here: the cell is given as row and column, the point as x from the column
    // and y from the row.
    return {m_pBoard->GetColumnX(column), m_pBoard->GetRowHeight(row)};
}

std::vector<int> BoardWorld::PlayedSounds() const
{
    std::vector<int> ids;
    for (const engine::AudioEngine::Event& event : engine::AudioEngine::shared().record()) {
        // Other audio calls are skipped. An effect missing from the table stays in the list as -1,
        // so the order and number of effects are kept.
        if (event.call == engine::AudioEngine::Call::PlayEffect) {
            ids.push_back(SoundIdOf(event.path));
        }
    }
    return ids;
}

void BoardWorld::ClearSounds() const
{
    engine::AudioEngine::shared().clearRecord();
}

std::string BoardWorld::GridText() const
{
    std::string text;
    // Starts at the highest row, so the text reads as the board looks, with row 0 as the last
    // line. A block of colour 3 is written as '3', an empty cell as '?'.
    for (int r = m_pBoard->GetRowCount() - 1; r >= 0; --r) {
        for (int c = 0; c < m_pBoard->GetColumnCount(); ++c) {
            const CBlock* const block = At(r, c);
            text += block == nullptr ? '?' : static_cast<char>('0' + block->GetColor());
        }
        text += '\n';
    }
    return text;
}

// Returns the first broken rule it meets, or an empty text when all hold. The checks expect a full
// grid, so this is for a board at rest.
std::string BoardWorld::InvariantFault() const
{
    const CPlayBoard& board = *m_pBoard;
    std::set<const CBlock*> onGrid;
    for (int r = 0; r < board.GetRowCount(); ++r) {
        for (int c = 0; c < board.GetColumnCount(); ++c) {
            const CBlock* const block = board.GetBlock(r, c);
            const std::string cell = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
            if (block == nullptr) {
                return "empty cell " + cell;
            }
            // The position stored in the block must agree with the cell that holds it.
            if (block->GetRow() != r || block->GetColumn() != c) {
                return "block of cell " + cell + " thinks it stands at (" + std::to_string(block->GetRow()) +
                       "," + std::to_string(block->GetColumn()) + ")";
            }
            if (!onGrid.insert(block).second) {
                return "a block in two cells, one of them " + cell;
            }
        }
    }
    const std::vector<CBlock*>& spares = board.GetSpareBlocks();
    // The number of spares has to be 50 whenever the board is checked: a block that was lost or
    // returned twice changes it.
    if (spares.size() != 50) {
        return "spare queue holds " + std::to_string(spares.size());
    }
    std::set<const CBlock*> spareSet(spares.begin(), spares.end());
    // A set keeps one of each pointer, so a smaller set means that a block was queued twice.
    if (spareSet.size() != spares.size()) {
        return "a block twice in the spare queue";
    }
    // A block is either in play or spare; one that is both could be handed out while it still
    // stands in a cell.
    for (const CBlock* const block : spares) {
        if (onGrid.count(block) != 0) {
            return "a spare block on the grid";
        }
    }
    return {};
}

// ---------------------------------------------------------------- helpers

std::vector<std::string> DiagonalLayout()
{
    std::vector<std::string> layout;
    for (int r = kRows - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < kColumns; ++c) {
            // Row 0 reads "abcabc...", row 1 "bcabca...". Cells side by side or above each other
            // always differ; equal letters meet only along one diagonal direction.
            row += "abc"[(r + c) % 3];
        }
        layout.push_back(row);
    }
    return layout;
}

// The top row is stored first, so row 0 is the last string: in a layout of 7 strings it has index
// 6. Row and column must lie inside the layout.
void SetCell(std::vector<std::string>& layout, const int row, const int column, const char letter)
{
    layout[layout.size() - 1 - static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = letter;
}

std::vector<long> RemixValuesFor(const std::vector<std::string>& layout)
{
    // Two zeros go ahead of the cells, which follow column by column from the bottom up. The
    // layout {"ab", "ca"} gives 0, 0, then 2, 0 for the first column and 0, 1 for the second. The
    // layout must not be empty, and its rows must be as long as the first.
    std::vector<long> values{0, 0};
    const int rows = static_cast<int>(layout.size());
    const int columns = static_cast<int>(layout.front().size());
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            // layout[0] is the top row.
            values.push_back(layout[static_cast<std::size_t>(rows - 1 - r)][static_cast<std::size_t>(c)] -
                             'a');
        }
    }
    return values;
}

int FramesUntilBelowZero(const float seconds, const float dt)
{
    float timer = seconds;
    int frames = 0;
    // Runs at least once, so a timer that starts at 0 or below gives 1. With 0.03 s and steps of
    // 1/60 s the timer goes to about 0.013, then below zero: 2 frames.
    do {
        if (timer >= 0.0f) {
            timer -= dt;
        }
        ++frames;
    } while (!(timer < 0.0f));
    return frames;
}

int FramesUntilElapsed(const float seconds, const float dt)
{
    float elapsed = 0.0f;
    int frames = 0;
    // Reaching the time is enough here, while the count above needs the timer to pass zero. 0.04 s
    // take 3 frames of 1/60 s, and a time of 0 takes none.
    while (elapsed < seconds) {
        elapsed += dt;
        ++frames;
    }
    return frames;
}

}  // namespace board_test
