// Debian's Chromium, headless, driven by playwright-core (which brings no browser of its own), and a page
// opened as a phone would open it, with everything the browser complains about kept for the failure message.

import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';
import { chromium } from 'playwright-core';

// A phone's screen in CSS pixels.
export const kPhone = { width: 390, height: 844 };

// QUORVEL_CHROMIUM, else the first chromium on PATH.
export function chromiumPath() {
    if (process.env.QUORVEL_CHROMIUM) return process.env.QUORVEL_CHROMIUM;
    for (const dir of (process.env.PATH ?? '').split(delimiter)) {
        for (const name of ['chromium', 'chromium-browser']) {
            const file = join(dir, name);
            try {
                accessSync(file, constants.X_OK);
                return file;
            } catch {
                // not in this folder
            }
        }
    }
    throw new Error('no chromium on PATH: install it (scripts/deps.sh web) or set QUORVEL_CHROMIUM');
}

export function launchChromium() {
    return chromium.launch({
        executablePath: chromiumPath(),
        // Chromium's sandbox cannot start as root; any other user keeps it.
        chromiumSandbox: process.getuid?.() !== 0,
        args: [
            '--disable-gpu',
            '--disable-quic',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
        ],
    });
}

// A fresh phone-sized context (its own storage) with one page on `url`. `initScript` runs in the page before
// any of its own scripts. `problems` gathers console errors and uncaught exceptions, `warnings` the console's
// warnings, `downloads` the path and size of each file the page fetched; `broken` settles at the page's first
// uncaught exception or crash, after which nothing it waits for will come.
export async function openPhonePage(browser, url, initScript) {
    const context = await browser.newContext({ viewport: kPhone, hasTouch: true, isMobile: true });
    if (initScript) await context.addInitScript(initScript);
    const page = await context.newPage();
    const problems = [];
    const warnings = [];
    const downloads = [];
    page.on('console', (message) => {
        if (message.type() === 'error') {
            const { url } = message.location();
            problems.push(`console error: ${message.text()}${url ? ` (${url})` : ''}`);
        }
        if (message.type() === 'warning') warnings.push(message.text());
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.stack ?? error.message}`));
    page.on('crash', () => problems.push('the page crashed'));
    const broken = new Promise((settle) => {
        page.once('pageerror', settle);
        page.once('crash', settle);
    });
    page.on('response', (response) => {
        const bytes = Number(response.headers()['content-length'] ?? 0);
        downloads.push({ path: new URL(response.url()).pathname, bytes });
    });
    await page.goto(url);
    return { context, page, problems, warnings, downloads, broken };
}
