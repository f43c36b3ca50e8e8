/*
 * Builds the named picture sheets and writes them, together with loose images and the font, into
 * one folder. Each sheet function fills an AtlasSheet in a fixed order, and sheets() gathers the
 * results. writeAll turns each sheet into a .plist and .png pair, then passes the same folder to
 * the other generators. It carries on after a failure and folds each result into one flag, so a
 * false return can still leave many files written.
 */
#include "tools/content_generator/ContentCatalogue.h"

#include <cstdio>
#include <string>

#include "tools/content_generator/EndScreenPictures.h"
#include "tools/content_generator/FrontEndSheet.h"
#include "tools/content_generator/GodoFont.h"
#include "tools/content_generator/GuestPhotos.h"
#include "tools/content_generator/MenuScreensSheet.h"
#include "tools/content_generator/PhotoPlaceholder.h"
#include "tools/content_generator/Pictures.h"
#include "tools/content_generator/PlayLayerContent.h"
#include "tools/content_generator/PngFile.h"

namespace content {

namespace {

namespace pic = pictures;

// Zeros are inserted, not concatenated: "0" + text trips a false -Wrestrict of GCC 12 at -O3.
std::string twoDigits(const int n)
{
    // Pads to at least two digits: 7 becomes "07" and 12 stays as it is. Expects n of 0 or more,
    // since the zero would go before a minus sign.
    std::string text = std::to_string(n);
    if (n < 10) {
        text.insert(text.begin(), '0');
    }
    return text;
}

std::string threeDigits(const int n)
{
    // Adds a second zero on top of twoDigits: 7 goes through "07" to "007", 42 becomes "042", and
    // 100 or more is unchanged.
    std::string text = twoDigits(n);
    if (n < 100) {
        text.insert(text.begin(), '0');
    }
    return text;
}

AtlasSheet playSheet()
{
    AtlasSheet s("Play", 256);
    s.add("Block_Transparent", pic::transparentBlock());
    // One loop per look keeps the frames grouped in the property list: Block01_01 to Block01_05,
    // then the _blank names, then the _selected ones.
    for (int colour = 1; colour <= 5; ++colour) {
        s.add("Block01_" + twoDigits(colour), pic::block(colour));
    }
    for (int colour = 1; colour <= 5; ++colour) {
        s.add("Block01_" + twoDigits(colour) + "_blank", pic::blockUnderItem(colour));
    }
    for (int colour = 1; colour <= 5; ++colour) {
        s.add("Block01_" + twoDigits(colour) + "_selected", pic::selectedBlock(colour));
    }
    s.add("BlockBomb_01", pic::bomb(pic::BombLook::Calm, false));
    s.add("BlockBomb_02", pic::bomb(pic::BombLook::Hurry, false));
    s.add("BlockBomb_03", pic::bomb(pic::BombLook::Exploding, false));
    // The gold set repeats the three looks above in the same order, so the number at the end means
    // the same look in both.
    s.add("BlockBomb_Gold_01", pic::bomb(pic::BombLook::Calm, true));
    s.add("BlockBomb_Gold_02", pic::bomb(pic::BombLook::Hurry, true));
    s.add("BlockBomb_Gold_03", pic::bomb(pic::BombLook::Exploding, true));
    s.add("BlockBomb_Cold", pic::frozenBomb());
    for (int mark = 1; mark <= 5; ++mark) {
        s.add("BlockItem_" + twoDigits(mark), pic::blockItemMark(mark));
    }
    s.add("Block_BackEffect", pic::blockBackEffect());
    return s;
}

AtlasSheet itemIconSheet()
{
    AtlasSheet s("ItemIcon", 256);
    // Number 000 is the locked mark and is added apart, because the loop covers only 1 to 10.
    s.add("ItemIcon000", pic::lockedItemMark());
    for (int number = 1; number <= 10; ++number) {
        s.add("ItemIcon" + threeDigits(number), pic::itemIcon(number));
    }
    s.add("CoinsIcon", pic::coinsRewardIcon());
    s.add("SkullIcon", pic::skullIcon());
    s.add("ItemUnknownIcon", pic::unknownItemIcon());
    return s;
}

void addTopBar(AtlasSheet& s)
{
    // Shared by topInfoSheet and playUiSheet, so a frame added or renamed here changes in both
    // sheets.
    s.add("TopInfoCoin", pic::topCoinIcon());
    s.add("TopInfoLevel", pic::topLevelIcon());
    s.add("TopInfoExpBarBack", pic::expBarBack());
    s.add("TopInfoExpBar", pic::expBar());
    s.add("TopInfoExpMask", pic::expBarMask());
    s.add("TopInfoChargeBt", pic::coinChargeButton());
}

AtlasSheet topInfoSheet()
{
    AtlasSheet s("TopInfo", 256);
    addTopBar(s);
    return s;
}

AtlasSheet playUiSheet()
{
    AtlasSheet s("PlayUI", 256);
    for (int level = 1; level <= 3; ++level) {
        // The level is not padded in this name: FeverGage1, not FeverGage01.
        s.add("FeverGage" + std::to_string(level), pic::feverGauge(level));
    }
    addTopBar(s);
    s.add("PauseBt", pic::pauseButton());
    s.add("RemixBt", pic::remixButton());
    s.add("PausePopup", pic::pausePopup());
    s.add("PausePopupBt", pic::pausePopupButton());
    // These frames join the ones above, so their names must differ from them: a repeated name
    // would keep the earlier picture.
    EndScreenPictures::addTo(s);
    return s;
}

AtlasSheet menuSheet()
{
    AtlasSheet s("Menu", 512);
    s.add("Logo", pic::logo());
    s.add("Coin", pic::coin());
    s.add("Star", pic::star());
    s.add("Cell001", pic::rowFrame());
    for (int rank = 1; rank <= 3; ++rank) {
        s.add("Rank" + threeDigits(rank), pic::rankMedal(rank));
    }
    s.add("PhotoBack", pic::photoFrame());
    s.add("StarSendBt", pic::starSendButton());
    s.add("ItemCard", pic::itemCard());
    s.add("UserCard", pic::userCard());
    s.add("CardSelect", pic::cardSelection());
    s.add("LockItemCard", pic::lockedItemCard());
    s.add("FrInvateBt", pic::inviteButton());
    s.add("ItemOwnIcon", pic::ownedItemMark());
    s.add("ItemIconStar", pic::coinGiftIcon());
    return s;
}

bool writePng(const std::string& path, const Canvas& canvas)
{
    const std::vector<unsigned char> bytes = encodePng(canvas);
    // An empty encoding counts as a failure, and no file is written for it.
    return !bytes.empty() && writeFileBytes(path, bytes);
}

}  // namespace

std::vector<AtlasSheet> ContentCatalogue::sheets()
{
    // Each call draws the pictures afresh; the order here is the order in which writeAll writes
    // the sheets.
    std::vector<AtlasSheet> all;
    all.push_back(menuSheet());
    all.push_back(itemIconSheet());
    all.push_back(topInfoSheet());
    all.push_back(playSheet());
    all.push_back(playUiSheet());
    return all;
}

bool ContentCatalogue::writeAll(const std::string& folder)
{
    // "out" becomes "out/", and "out/" stays. An empty folder stays empty, giving paths relative
    // to the working directory, and must be tested first because back() needs a character.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    bool ok = true;
    for (const AtlasSheet& sheet : sheets()) {
        // The write stands to the left of && so that it runs even when ok is already false. With
        // the order turned round, the first failure would skip every later file.
        ok = writeFileText(dir + sheet.name() + ".plist", sheet.plistText()) && ok;
        ok = writePng(dir + sheet.name() + ".png", sheet.image()) && ok;
    }
    for (int number = 1; number <= 5; ++number) {
        ok = writePng(dir + "LoadingIcon" + threeDigits(number) + ".png", pic::loadingIcon(number)) && ok;
    }
    ok = writePng(dir + "Logo.png", pic::logo()) && ok;
    // The font text names its page "Font_Godo.png", so the image on the next line must keep that
    // file name.
    ok = writeFileText(dir + "Font_Godo.fnt", GodoFont::fontText()) && ok;
    ok = writePng(dir + "Font_Godo.png", GodoFont::pageImage()) && ok;
    // dir already ends in a slash unless it is empty.
    ok = GuestPhotos::writeAll(dir) && ok;
    ok = PhotoPlaceholder::write(dir) && ok;
    ok = FrontEndSheet::writeAll(dir) && ok;
    ok = PlayLayerContent::writeAll(dir) && ok;
    ok = MenuScreensSheet::writeAll(dir) && ok;
    return ok;
}

}  // namespace content
