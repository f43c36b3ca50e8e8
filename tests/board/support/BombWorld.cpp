/*
 * Sets up a Bomb game on top of BoardWorld and records what its rule reports. The constructor
 * selects the play mode and makes the owner; Build then wires owner, delegate and colours into the
 * new board through the world's block hooks and leaves the board paused until StartGame. The
 * delegate passes only NoMoves on to the owner, and both write to one log, so its entries show
 * their order. The helpers at the end turn letters into random draws for a replay.
 */
#include "board/support/BombWorld.h"

#include <gtest/gtest.h>

#include "Framework/CSingleton.h"
#include "Framework/UTIL.h"
#include "Services/CContentManager.h"

namespace board_test {

// ---------------------------------------------------------------- TestBombOwner

void TestBombOwner::GameOver()
{
    ++nGameOver;
    if (pLog != nullptr) {
        pLog->push_back("owner GameOver");
    }
    if (pBoard != nullptr) {
        pBoard->SetPause(true);
    }
    CPlayLayer::GameOver();
}

void TestBombOwner::NoMoves()
{
    ++nNoMoves;
    if (pLog != nullptr) {
        pLog->push_back("owner NoMoves");
    }
    if (pBoard != nullptr) {
        pBoard->SetPause(true);
    }
    // Calls the base GameOver by its qualified name, so the override above does not run: nGameOver
    // stays unchanged and a test can tell this ending from the one after a chain.
    CPlayLayer::GameOver();
}

void TestBombOwner::SetPauseImpl(const bool pause)
{
    if (pBoard != nullptr) {
        pBoard->SetPause(pause);
    }
    // Build hands the world the address of this flag as its touch gate, so a pause also keeps
    // touches from the board.
    m_bInputEnable = !pause;
}

// ---------------------------------------------------------------- RecordingBombDelegate

void RecordingBombDelegate::ComboReset()
{
    m_log.push_back("delegate ComboReset");
}

void RecordingBombDelegate::UpdateComboCount(const int combo)
{
    vecComboCounts.push_back(combo);
    m_log.push_back("delegate UpdateComboCount " + std::to_string(combo));
}

void RecordingBombDelegate::UpdateScore(const int shownScore)
{
    m_log.push_back("delegate UpdateScore " + std::to_string(shownScore));
}

void RecordingBombDelegate::NoMoves()
{
    ++nNoMoves;
    m_log.push_back("delegate NoMoves");
    if (pOwner != nullptr) {
        pOwner->NoMoves();
    }
}

void RecordingBombDelegate::UpdateMultiple(const int multiple)
{
    vecMultiples.push_back(multiple);
    m_log.push_back("delegate UpdateMultiple " + std::to_string(multiple));
}

void RecordingBombDelegate::RemoveBomb(const engine::Point& point, const int score, const int count)
{
    vecRemoveBombs.push_back({point, score, count});
    m_log.push_back("delegate RemoveBomb " + std::to_string(score) + " " + std::to_string(count));
}

// ---------------------------------------------------------------- BombWorld

namespace {

WorldOptions BoardOptionsFor(const BombWorldOptions& options)
{
    WorldOptions board;
    board.nColorCount = 2;
    board.bLoadSheet = options.bLoadSheet;
    board.bPlayModeRule = true;
    board.fOriginY = kBombOriginY;
    return board;
}

}  // namespace

// m_options is declared before m_world and so is filled first; BoardOptionsFor reads the member
// because the parameter has been moved from.
BombWorld::BombWorld(BombWorldOptions options)
    : m_options(std::move(options)), m_world(BoardOptionsFor(m_options))
{
    CSingleton<CContentManager>::GetSingleton()->m_nPlayMode = CContentManager::ePLAY_MODE_BOMB;
    m_pOwner = new TestBombOwner();
    m_pOwner->init();
    m_pOwner->pLog = &m_log;
    m_delegate.pOwner = m_pOwner;
}

BombWorld::~BombWorld()
{
    // The board holds a pointer to the owner, so it goes first, while the owner still exists.
    m_world.DestroyBoard();
    m_pOwner->release();
}

void BombWorld::Build(const long seed, const std::vector<long>& remixDraws)
{
    TestBombOwner* const owner = m_pOwner;
    RecordingBombDelegate* const delegate = &m_delegate;
    const std::vector<int> colours = m_options.vecColours;
    m_world.SetBlockHooks(
        [owner, delegate, colours, remixDraws](CPlayBoard& board) {
            // What the Bomb layer does once its file has loaded.
            board.m_pOwner = owner;
            owner->pBoard = &board;
            if (board.m_pRule != nullptr) {
                board.m_pRule->m_pDelegate = delegate;
            }
            board.SetNewBlockIDList(colours);
            if (!remixDraws.empty()) {
                UTIL::ReplayRandForTest(remixDraws);
            }
        },
        [remixDraws, this](CPlayBoard& board) {
            if (!remixDraws.empty()) {
                m_nRemixDraws = UTIL::GetRandDrawCountForTest();
                UTIL::StopRandReplayForTest();
            }
            // The Bomb layer holds the board until its game starts.
            board.SetPause(true);
        });
    m_world.SetInputGate(&m_pOwner->m_bInputEnable);
    m_world.Build(seed);
}

void BombWorld::StartGame()
{
    CPlayBoard& board = Board();
    // Hints go off before the board resumes, so no frame runs with one pending. The owner's input
    // flag is not touched here.
    board.m_nHintEnable = 0;
    board.m_bHintPending = false;
    board.SetPause(false);
}

CPlayBoardBombRule& BombWorld::Rule() const
{
    auto* const rule = dynamic_cast<CPlayBoardBombRule*>(Board().m_pRule.get());
    EXPECT_NE(rule, nullptr) << "play mode 4 did not give the board the Bomb rule";
    return *rule;
}

std::vector<CBlock*> BombWorld::GridBombs() const
{
    std::vector<CBlock*> bombs;
    for (CBlock* const block : Board().GetAllBlocks()) {
        // A bomb counts only when the cell it names holds that very block, because a block off the
        // grid can still carry a row and column.
        if (block->IsBomb() && Board().GetBlock(block->GetRow(), block->GetColumn()) == block) {
            bombs.push_back(block);
        }
    }
    return bombs;
}

CBlock* BombWorld::PlaceBomb(const int row, const int column, const bool gold)
{
    CBlock* const block = At(row, column);
    block->CreateBlockItem(CBlock::eBLOCK_TYPE_BOMB);
    if (gold) {
        block->ChangeBombItem(CBlock::eBLOCK_TYPE_GOLD_BOMB);
    }
    return block;
}

void BombWorld::Drag(const std::vector<std::pair<int, int>>& cells)
{
    if (cells.empty()) {
        return;
    }
    m_world.Began(m_world.Cell(cells.front().first, cells.front().second));
    for (std::size_t i = 1; i < cells.size(); ++i) {
        m_world.Moved(m_world.Cell(cells[i].first, cells[i].second));
    }
    m_world.Ended(m_world.Cell(cells.back().first, cells.back().second));
}

// ---------------------------------------------------------------- layouts

std::vector<long> RemixDrawsFor(const std::vector<std::string>& layout, const int bombRow,
                                const int bombColumn)
{
    // The rule's draw, then the special column (mod 7) and row ((mod 6) + 2); the test rule's layout
    // values follow from the third on.
    const std::vector<long> cells = RemixValuesFor(layout);
    // Inverts the remix's arithmetic: bomb row 5 is written as 3, since 3 mod 6 + 2 = 5, so
    // bombRow must lie in 2 to 7. The first two entries of cells are the test rule's own column
    // and row and are skipped; an 8 x 7 layout gives 3 + 56 = 59 draws.
    std::vector<long> draws{0, bombColumn, bombRow - 2};
    draws.insert(draws.end(), cells.begin() + 2, cells.end());
    return draws;
}

std::vector<long> FallInDraws(const int carriedBombs, const std::vector<std::string>& newLetters)
{
    // One carried bomb with the columns "ab" and "b" gives 0 0 0 0, then 0 0, then 0 0 1, then 0
    // 1: eleven draws. Letters become positions in the colour list, not colour ids.
    std::vector<long> draws(static_cast<std::size_t>(4 * carriedBombs), 0);
    draws.push_back(0);
    draws.push_back(0);
    for (const std::string& column : newLetters) {
        draws.push_back(0);
        for (const char letter : column) {
            draws.push_back(letter - 'a');
        }
    }
    return draws;
}

std::vector<std::string> StripeLayout()
{
    std::vector<std::string> layout;
    for (int r = kRows - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < kColumns; ++c) {
            // The row number plays no part, so each row reads abababa and each column is one
            // upright run of eight.
            row += c % 2 == 0 ? 'a' : 'b';
        }
        layout.push_back(row);
    }
    return layout;
}

std::vector<std::string> CheckerLayout()
{
    std::vector<std::string> layout;
    for (int r = kRows - 1; r >= 0; --r) {
        std::string row;
        for (int c = 0; c < kColumns; ++c) {
            // r counts from the bottom although rows are pushed top first: the top row (r = 7)
            // starts with b, the bottom one with a.
            row += (r + c) % 2 == 0 ? 'a' : 'b';
        }
        layout.push_back(row);
    }
    return layout;
}

}  // namespace board_test
