// The extension starts `scenario-tool lsp` for both sources, from the path
// the setting gives, and starts it anew when the setting changes. VS Code's
// own module and the language client are stand-ins here (the client needs
// the whole of VS Code to load).
const test = require('node:test');
const assert = require('node:assert');
const Module = require('node:module');

const settings = { path: '' };
const listeners = [];
const vscode = {
  workspace: {
    getConfiguration: (section) => ({ get: (key) => (section === 'scenarioTool' ? settings[key] : undefined) }),
    onDidChangeConfiguration: (listener) => { listeners.push(listener); return { dispose() {} }; },
  },
};
const started = [];
class LanguageClient {
  constructor(id, name, serverOptions, clientOptions) {
    Object.assign(this, { id, name, serverOptions, clientOptions });
  }
  async start() { started.push(this); }
  async stop() {}
}
const stand_ins = { vscode, 'vscode-languageclient/node': { LanguageClient } };
const resolve = Module._resolveFilename;
Module._resolveFilename = function (request, ...rest) {
  return request in stand_ins ? request : resolve.call(this, request, ...rest);
};
for (const [name, exports] of Object.entries(stand_ins)) {
  require.cache[name] = { id: name, filename: name, loaded: true, exports };
}

const extension = require('../extension.js');

test('starts scenario-tool lsp for both sources, from the configured path', async () => {
  const context = { subscriptions: [] };
  await extension.activate(context);
  assert.strictEqual(started.length, 1);
  const client = started[0];
  assert.deepStrictEqual(client.serverOptions, { command: 'scenario-tool', args: ['lsp'] });
  assert.deepStrictEqual(client.clientOptions.documentSelector.map((s) => s.language),
                         ['scenario-line', 'scenario-service']);

  settings.path = '/opt/scenario/bin/scenario-tool';
  for (const listener of listeners) await listener({ affectsConfiguration: (key) => key === 'scenarioTool.path' });
  assert.strictEqual(started.length, 2);
  assert.deepStrictEqual(started[1].serverOptions, { command: settings.path, args: ['lsp'] });

  for (const listener of listeners) await listener({ affectsConfiguration: () => false });
  assert.strictEqual(started.length, 2);
});

test('the manifest gives both sources their language, grammar and code page', () => {
  const manifest = require('../package.json');
  const languages = manifest.contributes.languages;
  assert.deepStrictEqual(languages.map((l) => l.filenamePatterns[0]), ['*_linea.txt', '*-.txt']);
  for (const l of languages) {
    assert.ok(manifest.contributes.grammars.some((g) => g.language === l.id));
    assert.strictEqual(manifest.contributes.configurationDefaults[`[${l.id}]`]['files.encoding'], 'windows1252');
  }
});
