// Starts the system's Chromium headless, with a fresh profile that is removed
// on close and with background networking off.
import { accessSync, constants, mkdtempSync, rmSync, statSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';

export function findOnPath(command) {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    if (!dir) continue;
    const candidate = path.join(dir, command);
    try {
      accessSync(candidate, constants.X_OK);
      if (statSync(candidate).isFile()) return candidate;
    } catch {
      // not in this directory
    }
  }
  return null;
}

export async function launchChromium() {
  const executablePath = findOnPath('chromium');
  if (!executablePath) {
    throw new Error(
      "chromium was not found on PATH; install Debian's chromium package (apt-get install chromium)",
    );
  }
  const asRoot = process.getuid() === 0;
  const profile = mkdtempSync(path.join(os.tmpdir(), 'tavrix-chromium-'));
  try {
    const context = await chromium.launchPersistentContext(profile, {
      executablePath,
      headless: true,
      timeout: 60_000,
      // Chromium's sandbox refuses to run as root; Playwright adds
      // --no-sandbox exactly when this is false.
      chromiumSandbox: !asRoot,
      args: ['--disable-background-networking'],
      viewport: { width: 1280, height: 900 },
    });
    context.setDefaultTimeout(10_000);
    return {
      context,
      profile,
      asRoot,
      async close() {
        await context.close();
        rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (error) {
    rmSync(profile, { recursive: true, force: true });
    throw error;
  }
}
