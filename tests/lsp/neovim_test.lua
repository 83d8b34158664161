-- Neovim's own LSP client against `scenario-tool lsp`: diagnostics with their
-- ranges and messages, the outline, and the quick fix that makes one go.
local tool = os.getenv('SCENARIO_TOOL')
local work = os.getenv('SCENARIO_WORK')
local failures = {}

local function check(ok, what)
  if not ok then table.insert(failures, what) end
end

local function finish()
  if #failures > 0 then
    io.stdout:write('FAILED:\n' .. table.concat(failures, '\n') .. '\n')
    vim.cmd('cquit 1')
  end
  io.stdout:write('ok\n')
  vim.cmd('qall!')
end

local function by_code(buf, code)
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    local lsp = d.user_data and d.user_data.lsp or {}
    if lsp.code == code then return d end
  end
  return nil
end

local function run()
  vim.cmd('edit ' .. work .. '/Prova_P1-.txt')
  local buf = vim.api.nvim_get_current_buf()
  local client_id = vim.lsp.start_client({ name = 'scenario-tool', cmd = { tool, 'lsp' }, root_dir = work })
  check(client_id ~= nil, 'the server did not start')
  vim.lsp.buf_attach_client(buf, client_id)

  local arrived = vim.wait(20000, function() return #vim.diagnostic.get(buf) >= 2 end, 20)
  check(arrived, 'no diagnostics arrived')
  local typo = by_code(buf, 'near-keyword')
  check(typo ~= nil, 'no diagnostic of the mistyped keyword')
  if typo then
    check(typo.lnum == 22 and typo.col == 0 and typo.end_lnum == 22 and typo.end_col == 6,
          'mistyped keyword at ' .. typo.lnum .. ':' .. typo.col .. '-' .. typo.end_col)
    check(typo.severity == vim.diagnostic.severity.WARN, 'the mistyped keyword is no warning')
    check(typo.message == "'segnal' is no keyword and is ignored; did you mean 'segnale'?",
          'message: ' .. typo.message)
  end
  local missing = by_code(buf, 'too-few-values')
  check(missing ~= nil, 'no diagnostic of the missing value')
  if missing then
    check(missing.lnum == 23 and missing.col == 0 and missing.end_col == 7,
          'missing value at ' .. missing.lnum .. ':' .. missing.col .. '-' .. missing.end_col)
    check(missing.severity == vim.diagnostic.severity.WARN, 'the missing value is no warning')
    check(missing.message == "'segnale' takes 11 values; its 11th (tempo) is read from 'segnale' on line 25, "
                             .. 'so what follows is read out of step', 'message: ' .. missing.message)
    local related = missing.user_data.lsp.relatedInformation or {}
    check(#related == 1 and related[1].location.range.start.line == 24
          and related[1].message == 'the 11th value is read here', 'related: ' .. vim.inspect(related))
  end

  local params = { textDocument = vim.lsp.util.make_text_document_params(buf) }
  local function hover(line, character)
    local answers = vim.lsp.buf_request_sync(buf, 'textDocument/hover',
      { textDocument = params.textDocument, position = { line = line, character = character } }, 10000)
    local result = answers and answers[client_id] and answers[client_id].result
    return result and result.contents.value or ''
  end
  local keyword = hover(21, 3)
  check(keyword:find('**segnale**: a signal', 1, true) == 1, 'hover on a keyword: ' .. keyword)
  local position = hover(21, 13)
  check(position:find('read as 1400; lands in cell 29, at 1400 m; after the build it holds: signal (line 22)',
                      1, true) ~= nil, 'hover on a position: ' .. position)
  local symbols = vim.lsp.buf_request_sync(buf, 'textDocument/documentSymbol', params, 10000)
  local outline = symbols and symbols[client_id] and symbols[client_id].result or {}
  local names = {}
  for _, s in ipairs(outline) do
    table.insert(names, s.name)
    for _, c in ipairs(s.children or {}) do table.insert(names, c.name) end
  end
  local listed = table.concat(names, '|')
  check(listed:find('[stazioni]|INIZIO|Milano - P.ta venezia', 1, true) ~= nil, 'outline: ' .. listed)
  check(listed:find('[segnali]|signal at 1400 m|signal at 3400 m', 1, true) ~= nil, 'outline: ' .. listed)

  if typo then
    local range = { start = { line = 22, character = 2 }, ['end'] = { line = 22, character = 2 } }
    local answers = vim.lsp.buf_request_sync(buf, 'textDocument/codeAction',
      { textDocument = params.textDocument, range = range, context = { diagnostics = {} } }, 10000)
    local actions = answers and answers[client_id] and answers[client_id].result or {}
    check(#actions == 1 and actions[1].title == "Replace with 'segnale'", 'code actions: ' .. vim.inspect(actions))
    if #actions == 1 then
      vim.lsp.util.apply_workspace_edit(actions[1].edit, 'utf-16')
      check(vim.api.nvim_buf_get_lines(buf, 22, 23, false)[1]:sub(1, 8) == 'segnale,', 'the fix was not applied')
      local gone = vim.wait(20000, function() return by_code(buf, 'near-keyword') == nil end, 20)
      check(gone, 'the mistyped keyword stays after its fix')
      check(by_code(buf, 'too-few-values') ~= nil, 'the missing value went with the fix')
    end
  end

  vim.lsp.stop_client(client_id)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 20)
end

local ok, err = pcall(run)
check(ok, 'error: ' .. tostring(err))
finish()
