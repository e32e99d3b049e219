// The web page in headless Chromium at a phone's size: a first stage played by touch to its clear, its
// progress still there after a reload, and a browser that refuses storage. Prints the page's load times and
// file sizes, and leaves screenshots in the page's folder under screenshots/.
//
// QUORVEL_WEB_ROOT names the built page's folder (default build-web/ of this checkout).

import assert from 'node:assert/strict';
import { mkdirSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launchChromium, openPhonePage } from './browser.mjs';
import { readState, tap, waitForMenu, waitForShown, waitForState } from './game.mjs';
import { startServer } from '../../web/serve.mjs';

const kCheckout = join(dirname(fileURLToPath(import.meta.url)), '../..');
const kRoot = resolve(process.env.QUORVEL_WEB_ROOT ?? join(kCheckout, 'build-web'));
const kPageFiles = ['index.html', 'quorvel.js', 'quorvel.wasm', 'quorvel.data'];

let server;
let browser;

before(async () => {
    for (const file of kPageFiles) {
        const path = join(kRoot, file);
        assert.ok(statSync(path, { throwIfNoEntry: false }), `${path} is missing: make web builds it`);
    }
    server = await startServer(kRoot);
    browser = await launchChromium();
});

after(async () => {
    await browser?.close();
    await server?.close();
});

// The game's word that progress is not kept, as the page's console shows it.
const isProgressNotice = (warning) => /progress/i.test(warning) && /\b(kept|saved)\b/i.test(warning);

function noProblems(session, when) {
    assert.deepEqual(session.problems, [], `the browser complained ${when}`);
}

const megabytes = (bytes) => `${(bytes / 1e6).toFixed(2)} MB (${bytes} bytes)`;

// One line for each file the page fetched up to its menu, one for their sum, one for each time.
function printPageFigures(downloads, times) {
    let total = 0;
    for (const { path, bytes } of downloads) {
        total += bytes;
        console.log(`web page: ${path} ${megabytes(bytes)}`);
    }
    console.log(`web page: download ${megabytes(total)}`);
    console.log(`web page: first frame ${Math.round(times.firstFrame)} ms after navigation start`);
    console.log(`web page: menu ${Math.round(times.menu)} ms after navigation start`);
}

async function screenshot(session, name) {
    const folder = join(kRoot, 'screenshots');
    mkdirSync(folder, { recursive: true });
    await session.page.screenshot({ path: join(folder, name) });
}

// Play on the menu, then the first stage's lesson: it comes once the board is dealt and in place, and a tap
// before it would be an untaught pick.
async function startFirstStage(session) {
    await tap(session, 'objButtonPlay');
    await waitForState(
        session,
        'the first stage, and its lesson pointing at a tile',
        (s) => s.UIManager.objPopupTutorial.active && s.GameMaster.tutorialTile !== null,
    );
}

// What the player does next: "cleared" once the clear popup is up; the element to tap, which is the lesson's
// copy of the tile it points at while the lesson is on, else any uncovered tile (the first stage deals so
// few kinds that the queue never fills without three alike); null while no pick would take (a full queue
// about to burst, a round not in play). It runs in the page too, so it reads its argument alone.
function nextMove(s) {
    const ui = s.UIManager;
    const gm = s.GameMaster;
    if (ui.objPopupClear.active && ui.objPopupEnd.active) return 'cleared';
    if (!gm.isPlayable || gm.arrayQueueTileTypes.every((t) => t !== -1)) return null;
    if (ui.objPopupTutorial.active) return gm.tutorialTile ? 'imageTutorialTile' : null;
    return gm.tilesOnBoard.find((t) => t.isEnable)?.path ?? null;
}

// Taps tiles, each once it can be picked, until the clear popup, and returns the tiles the board had at the
// first tap and the taps it took; a screenshot of the round once the lesson has let go. Each tap waits for
// the board to lose a tile, so the loop ends.
async function playToClear(session) {
    let roundShot = false;
    let tiles = 0;
    for (let taps = 0; ; ++taps) {
        const state = await waitForState(session, 'a tile to pick, or the clear popup', nextMove);
        const path = nextMove(state);
        if (path === 'cleared') return { tiles, taps };
        if (taps === 0) tiles = state.GameMaster.tilesOnBoard.length;
        if (path !== 'imageTutorialTile' && !roundShot) {
            await screenshot(session, 'round.png');
            roundShot = true;
        }
        const left = state.GameMaster.tilesOnBoard.length;
        const at = await tap(session, path);
        const where = `game (${at.x}, ${at.y}), CSS (${at.cssX.toFixed(1)}, ${at.cssY.toFixed(1)})`;
        await waitForState(
            session,
            `a tap on "${path}" at ${where} picks it`,
            (s, before) => s.GameMaster.tilesOnBoard.length < before,
            left,
        );
    }
}

test('a first stage played by touch is cleared, and a reload keeps its progress', async () => {
    const session = await openPhonePage(browser, server.url);
    try {
        await waitForMenu(session);
        const times = await session.page.evaluate(() => window.quorvelTimes);
        assert.equal(await session.page.title(), 'Quorvel');
        const fresh = await readState(session.page);
        assert.equal(fresh.PlayerInfoManager.currentStageNum, 0, 'a fresh browser starts on the first stage');
        const notice = session.warnings.find(isProgressNotice);
        assert.equal(notice, undefined, 'the game says progress is not kept, with storage at hand');
        await screenshot(session, 'menu.png');
        printPageFigures(session.downloads, times);

        await startFirstStage(session);
        const round = await playToClear(session);
        // A touch that the page also delivered as a mouse click would pick twice.
        assert.equal(round.taps, round.tiles, 'each tap picks one tile');
        noProblems(session, 'while the round was played');
        // A player reloads once the popup offers its buttons. The clear's save reaches the browser's storage
        // a moment after the popup opens, so a reload at the popup's first frame could still lose it.
        await waitForShown(session, 'objButtonClearNext');

        await session.page.reload();
        await waitForMenu(session);
        const reloaded = await readState(session.page);
        const shown = reloaded.MenuManager.textCurrentStage;
        assert.equal(
            reloaded.PlayerInfoManager.currentStageNum,
            1,
            `after a reload the menu offers the second stage (it shows "${shown}")`,
        );
        noProblems(session, 'after the reload');
    } finally {
        await session.context.close();
    }
});

test('a browser that refuses storage says progress will not be kept, and the game still plays', async () => {
    // As a page whose storage the browser denies: reading indexedDB throws, as Chromium does for such a page.
    const refuse = () =>
        Object.defineProperty(window, 'indexedDB', {
            get() {
                throw new DOMException('access is denied for this document', 'SecurityError');
            },
        });
    const session = await openPhonePage(browser, server.url, refuse);
    try {
        await waitForMenu(session);
        noProblems(session, 'with storage refused');
        const notice = session.warnings.find(isProgressNotice);
        const warnings = session.warnings.length ? session.warnings.join('\n  ') : '(none)';
        assert.ok(notice, `no warning says that progress will not be kept; the warnings:\n  ${warnings}`);
        // On screen, once, in the player's words.
        const shown = await session.page.locator('#notice').innerText();
        assert.match(shown, /^[^\n]*progress[^\n]*$/, `the page's notice: "${shown}"`);
        await screenshot(session, 'storage-refused.png');
        // The notice leaves the game playable.
        await startFirstStage(session);
        noProblems(session, 'starting a round with storage refused');
    } finally {
        await session.context.close();
    }
});
