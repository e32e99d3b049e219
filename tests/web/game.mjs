// What a test reads of the game and how it touches it, through the page's testing hooks: quorvel_state()
// (the script's `state` answer) and quorvel_locate(path) (an element's centre in game pixels).

import { errors } from 'playwright-core';

// Generous: the page compiles its WebAssembly and unpacks its assets before the menu comes up.
const kStartTimeout = 60_000;
// A tap's effect or an animation's end, which take well under a second on this machine.
const kStepTimeout = 15_000;

// What a failure message shows of the game's state: the popups open and the round's progress.
function summary(state) {
    if (!state) return '(none)';
    const gm = state.GameMaster;
    const popups = Object.entries(state.UIManager)
        .filter(([name, value]) => name.startsWith('objPopup') && value.active)
        .map(([name]) => name);
    return JSON.stringify({
        popups,
        stage: state.PlayerInfoManager.currentStageNum,
        isPlayable: gm.isPlayable,
        tutorialStep: gm.tutorialStep,
        tilesOnBoard: gm.tilesOnBoard.length,
        queue: gm.arrayQueueTileTypes,
    });
}

// The parts of a page a failure message shows: what the browser complained about and the game's state.
function describe(session, lastState) {
    const complaints = session.problems.length ? session.problems.join('\n  ') : '(none)';
    return `browser complaints:\n  ${complaints}\nlast state: ${summary(lastState)}`;
}

// `waiting`'s value, or an error naming `what` once `timeout` ms have passed or the page has broken down.
async function waitFor(session, what, timeout, waiting) {
    const broken = session.broken.then(() => 'broken');
    try {
        const result = await Promise.race([waiting, broken]);
        if (result !== 'broken') return result;
        throw new Error(`${what}: the page broke down first\n${describe(session, null)}`);
    } catch (error) {
        if (!(error instanceof errors.TimeoutError)) throw error;
        const last = await readState(session.page).catch(() => null);
        throw new Error(`${what}: not within ${timeout} ms\n${describe(session, last)}`);
    }
}

export async function readState(page) {
    return JSON.parse(await page.evaluate(() => window.quorvel_state())).state;
}

// Waits for the menu: window.quorvelReady, set by the page once it is up.
export async function waitForMenu(session) {
    const ready = () => window.quorvelReady === true;
    const waiting = session.page.waitForFunction(ready, null, { timeout: kStartTimeout });
    await waitFor(session, 'the menu', kStartTimeout, waiting);
}

// Waits until the element `path` is shown where a tap would reach it.
export async function waitForShown(session, path) {
    const shown = (p) => JSON.parse(window.quorvel_locate(p)).ok;
    const waiting = session.page.waitForFunction(shown, path, { timeout: kStepTimeout });
    await waitFor(session, `"${path}" shown`, kStepTimeout, waiting);
}

// Waits, frame by frame, until `predicate(state, arg)` holds in the page, and returns that state. The
// predicate runs in the browser: it may use only its arguments.
export async function waitForState(session, what, predicate, arg = null) {
    // Playwright sends a function's text to the page; the predicate and its argument go into one expression.
    const expression = `(() => {
        const state = JSON.parse(window.quorvel_state()).state;
        return (${predicate})(state, ${JSON.stringify(arg)}) ? state : null;
    })()`;
    const waiting = session.page.waitForFunction(expression, null, { timeout: kStepTimeout });
    const handle = await waitFor(session, what, kStepTimeout, waiting);
    return handle.jsonValue();
}

// A real touch on the element `path`: the game's point for it, scaled to the canvas's CSS pixels, which
// must be the canvas's own there (no part of the page over it).
export async function tap(session, path) {
    const { page } = session;
    const at = await page.evaluate((p) => {
        const place = JSON.parse(window.quorvel_locate(p));
        if (!place.ok) return place;
        const canvas = document.getElementById('canvas');
        const box = canvas.getBoundingClientRect();
        const scale = canvas.clientWidth / canvas.width;
        const cssX = box.left + place.x * scale;
        const cssY = box.top + place.y * scale;
        const top = document.elementFromPoint(cssX, cssY);
        const cover = top === canvas ? null : top ? top.outerHTML.slice(0, 160) : 'nothing';
        return { ...place, cssX, cssY, cover };
    }, path);
    if (!at.ok) throw new Error(`cannot tap "${path}": ${at.error}\n${describe(session, null)}`);
    if (at.cover) {
        const where = `CSS (${at.cssX.toFixed(1)}, ${at.cssY.toFixed(1)})`;
        throw new Error(`cannot tap "${path}": at ${where} the page shows ${at.cover} over the canvas`);
    }
    await page.touchscreen.tap(at.cssX, at.cssY);
    return at;
}
