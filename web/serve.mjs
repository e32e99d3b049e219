// A static file server for the built page, on 127.0.0.1: `node web/serve.mjs [FOLDER] [PORT]` (build-web
// and 8000 by default; port 0 takes a free one). The browser only compiles the module while it streams when
// the .wasm comes as application/wasm, so each kind gets its own type. A file with a gzip copy beside it
// (make web writes them) goes compressed to a browser that takes gzip, as any web server would send it.

import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.json': 'application/json',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.ico': 'image/x-icon',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
};

// The file a request names, or null when the path would leave the root (a ".." or an encoded one).
function fileFor(root, url) {
    let path;
    try {
        path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
    } catch {
        return null;
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = resolve(join(root, path));
    return file.startsWith(root + sep) ? file : null;
}

// The file's gzip copy when the browser takes gzip and the copy is at least as new as the file.
async function gzipCopy(file, info, request) {
    if (!/\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) return null;
    const copy = await stat(`${file}.gz`).catch(() => null);
    return copy && copy.isFile() && copy.mtimeMs >= info.mtimeMs ? { path: `${file}.gz`, info: copy } : null;
}

// Serves `root` until close(); resolves to {url, close} once it listens.
export async function startServer(root, port = 0) {
    const base = resolve(root);
    const server = createServer(async (request, response) => {
        const file = fileFor(base, request.url);
        const info = file && (await stat(file).catch(() => null));
        if (!info || !info.isFile()) {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
            return;
        }
        const gzip = await gzipCopy(file, info, request);
        const sent = gzip ?? { path: file, info };
        response.writeHead(200, {
            'Content-Type': kTypes[extname(file)] ?? 'application/octet-stream',
            'Content-Length': sent.info.size,
            'Cache-Control': 'no-store',
            Vary: 'Accept-Encoding',
            ...(gzip && { 'Content-Encoding': 'gzip' }),
        });
        if (request.method === 'HEAD') response.end();
        else createReadStream(sent.path).pipe(response);
    });
    await new Promise((done, fail) => {
        server.once('error', fail);
        server.listen(port, '127.0.0.1', done);
    });
    return {
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () =>
            new Promise((done) => {
                server.close(done);
                server.closeAllConnections();
            }),
    };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
    const [root = 'build-web', port = '8000'] = process.argv.slice(2);
    const { url } = await startServer(root, Number(port));
    console.log(`serving ${resolve(root)} at ${url} (Ctrl+C stops)`);
}
