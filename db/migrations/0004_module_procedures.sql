-- Procedures of the module shell, the slab stock and the server workers.
-- A procedure called with CALL returns no result set: it fills temporary
-- tables, dropped and created again on every call. Procedures that change
-- several tables open a transaction of their own only when the caller has
-- none, so they can run inside the caller's transaction too.

DELIMITER //

-- ---------------------------------------------------------------- helpers

-- Order id of (manifest date or NULL, order), NULL when unknown.
CREATE FUNCTION func_OrderId(p_manifest DATE, p_order VARCHAR(64)) RETURNS INT UNSIGNED
    READS SQL DATA
BEGIN
    RETURN (SELECT id FROM orders
             WHERE manifest_key = COALESCE(p_manifest, '1000-01-01') AND `order` = TRIM(p_order));
END //

-- Part id of a part of an order, NULL when unknown. Part names are upper case.
CREATE FUNCTION func_PartId(p_order_id INT UNSIGNED, p_part VARCHAR(64)) RETURNS INT UNSIGNED
    READS SQL DATA
BEGIN
    RETURN (SELECT id FROM order_parts WHERE order_id = p_order_id AND part = UPPER(TRIM(p_part)));
END //

-- The catalogue SKU a program or slab reference begins with ("<sku>_...").
CREATE FUNCTION func_SkuOfReference(p_reference VARCHAR(64)) RETURNS VARCHAR(32)
    READS SQL DATA
BEGIN
    RETURN (SELECT sku FROM slabs
             WHERE LEFT(p_reference, CHAR_LENGTH(sku) + 1) = CONCAT(sku, '_')
             ORDER BY CHAR_LENGTH(sku) DESC
             LIMIT 1);
END //

CREATE TRIGGER trg_cutting_programs_sku BEFORE INSERT ON cutting_programs FOR EACH ROW
BEGIN
    IF NEW.sku IS NULL THEN
        SET NEW.sku = func_SkuOfReference(NEW.reference);
    END IF;
END //

CREATE TRIGGER trg_nested_slabs_sku BEFORE INSERT ON nested_slabs FOR EACH ROW
BEGIN
    IF NEW.sku IS NULL THEN
        SET NEW.sku = func_SkuOfReference(NEW.reference);
    END IF;
END //

-- ---------------------------------------------------------------- holidays

CREATE PROCEDURE proc_Holiday_BankHolidays(IN p_start DATE, IN p_end DATE)
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmpTable_BankHolidays;
    CREATE TEMPORARY TABLE tmpTable_BankHolidays (
        `date` DATE NOT NULL,
        name   VARCHAR(100) NOT NULL
    );
    INSERT INTO tmpTable_BankHolidays (`date`, name)
        SELECT `date`, name FROM bank_holidays
         WHERE `date` BETWEEN p_start AND p_end
         ORDER BY `date`;
END //

CREATE PROCEDURE proc_Holiday_StaffData(IN p_payrole VARCHAR(32), IN p_start DATE, IN p_end DATE)
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmpTable_Staff;
    DROP TEMPORARY TABLE IF EXISTS tmpTable_Data;
    CREATE TEMPORARY TABLE tmpTable_Staff (
        max_hdays   INT NOT NULL,
        extra_hdays INT NOT NULL
    );
    CREATE TEMPORARY TABLE tmpTable_Data (
        `date` DATE NOT NULL,
        status VARCHAR(16) NOT NULL
    );
    INSERT INTO tmpTable_Staff (max_hdays, extra_hdays)
        SELECT s.max_holidays,
               COALESCE((SELECT SUM(a.extra_days) FROM holiday_allowances a
                          WHERE a.payrole = s.payrole AND a.period_start BETWEEN p_start AND p_end), 0)
          FROM holiday_staff s
         WHERE s.payrole = TRIM(p_payrole);
    INSERT INTO tmpTable_Data (`date`, status)
        SELECT `date`, CAST(status AS CHAR) FROM holiday_days
         WHERE payrole = TRIM(p_payrole) AND `date` BETWEEN p_start AND p_end
         ORDER BY `date`;
END //

CREATE PROCEDURE proc_Holiday_SetHoliday_Working(IN p_payrole VARCHAR(32), IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    DELETE FROM holiday_days WHERE payrole = TRIM(p_payrole) AND `date` = p_date;
END //

CREATE PROCEDURE proc_Holiday_SetHoliday_Planning(IN p_payrole VARCHAR(32), IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    INSERT INTO holiday_days (payrole, `date`, status) VALUES (TRIM(p_payrole), p_date, 'PLANNED')
        ON DUPLICATE KEY UPDATE status = 'PLANNED', changed_at = UTC_TIMESTAMP();
END //

CREATE PROCEDURE proc_Holiday_SetHoliday_Approved(IN p_payrole VARCHAR(32), IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    INSERT INTO holiday_days (payrole, `date`, status) VALUES (TRIM(p_payrole), p_date, 'APPROVED')
        ON DUPLICATE KEY UPDATE status = 'APPROVED', changed_at = UTC_TIMESTAMP();
END //

-- ---------------------------------------------------------------- slab stock

-- At the stock worker's start: the stored totals and reserved figures are
-- brought in line with the storages and the programs that hold slabs.
CREATE PROCEDURE proc_Reset_SlabsStock()
    MODIFIES SQL DATA
BEGIN
    UPDATE slabs s
       LEFT JOIN (SELECT sku, COUNT(*) AS qty FROM cutting_programs
                   WHERE cancelled_at IS NULL AND location IN (0, 1) AND sku IS NOT NULL
                   GROUP BY sku) r ON r.sku = s.sku
       SET s.stock = s.stock_1 + s.stock_2,
           s.reserved = COALESCE(r.qty, 0);
END //

-- ---------------------------------------------------------------- manifests

-- Refreshes what is derived from the manifests: the counters of the
-- programs that have not reached a line.
CREATE PROCEDURE proc_Manifest_Reset()
    MODIFIES SQL DATA
BEGIN
    UPDATE cutting_programs cp
       JOIN (SELECT np.slab_ref,
                    SUM(p.removed = 1 OR o.removed = 1) AS removed_qty,
                    GROUP_CONCAT(DISTINCT DATE_FORMAT(o.manifest, '%Y-%m-%d') ORDER BY o.manifest SEPARATOR ',') AS manifests,
                    MAX(o.manifest) AS latest
               FROM nested_parts np
               JOIN order_parts p ON p.id = np.part_id
               JOIN orders o ON o.id = p.order_id
              GROUP BY np.slab_ref) x ON x.slab_ref = cp.reference
       LEFT JOIN view_program_reworks r ON r.reference = cp.reference
       SET cp.removed_parts = x.removed_qty,
           cp.reworks = COALESCE(r.reworks, 0),
           cp.manifests = COALESCE(x.manifests, ''),
           cp.latest_manifest = x.latest
     WHERE cp.cancelled_at IS NULL AND cp.location IN (0, 1);
END //

-- Before a CSV import: records the file's time (UTC) for the manifest date
-- or for the rework list, so that older order-system data does not replace it.
CREATE PROCEDURE proc_ManifestAutoUpdate_Reset(IN p_reset_manifest BOOLEAN, IN p_reset_reworks BOOLEAN,
                                               IN p_manifest DATE, IN p_timestamp DATETIME)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_time DATETIME DEFAULT COALESCE(p_timestamp, UTC_TIMESTAMP());
    IF p_reset_manifest AND p_manifest IS NOT NULL THEN
        INSERT INTO manifests (manifest, csv_time) VALUES (p_manifest, v_time)
            ON DUPLICATE KEY UPDATE csv_time = v_time;
    END IF;
    IF p_reset_reworks THEN
        INSERT INTO reworks_sync (id, csv_time) VALUES (1, v_time)
            ON DUPLICATE KEY UPDATE csv_time = v_time;
    END IF;
END //

-- Adds or updates an order of a manifest date. MyError_1: empty order.
CREATE PROCEDURE proc_Manifest_AddOrder(IN p_date DATE, IN p_order VARCHAR(64), IN p_type VARCHAR(64),
                                        IN p_colours TEXT, IN p_status VARCHAR(32))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_status VARCHAR(32) DEFAULT UPPER(REPLACE(TRIM(COALESCE(p_status, '')), ' ', '_'));
    IF v_order IS NULL OR v_order = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF p_date IS NOT NULL THEN
        INSERT IGNORE INTO manifests (manifest) VALUES (p_date);
    END IF;
    INSERT INTO orders (manifest, `order`, type, minix_colours, status, removed)
        VALUES (p_date, v_order, TRIM(COALESCE(p_type, '')), TRIM(p_colours),
                IF(v_status = '', 'PLANNED', v_status), 0)
        ON DUPLICATE KEY UPDATE
            type = VALUES(type),
            minix_colours = VALUES(minix_colours),
            status = IF(v_status = '', status, v_status),
            removed = 0,
            updated_at = UTC_TIMESTAMP();
END //

-- The manifest no longer lists the order: it is kept, marked removed.
CREATE PROCEDURE proc_Manifest_RemoveOrder(IN p_date DATE, IN p_order VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    UPDATE orders SET removed = 1, updated_at = UTC_TIMESTAMP()
     WHERE manifest_key = COALESCE(p_date, '1000-01-01') AND `order` = TRIM(p_order);
END //

CREATE PROCEDURE proc_Manifest_ResetAllReworks()
    MODIFIES SQL DATA
BEGIN
    DELETE FROM reworks;
END //

-- MyError_1 order not in the manifest, MyError_2 part not in the order,
-- MyError_3 part not nested yet, MyError_4 part removed.
CREATE PROCEDURE proc_Manifest_SetAsRework(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_date, p_order);
    DECLARE v_part_id INT UNSIGNED;
    IF p_date IS NULL OR v_order_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    SET v_part_id = func_PartId(v_order_id, p_part);
    IF v_part_id IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM nested_parts WHERE part_id = v_part_id AND slab_ref <> 'NOT NESTED') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
    END IF;
    IF EXISTS (SELECT 1 FROM order_parts WHERE id = v_part_id AND removed = 1) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_4';
    END IF;
    INSERT IGNORE INTO reworks (part_id) VALUES (v_part_id);
END //

-- Applies the order system's staging tables: every manifest date whose
-- staged orders are newer than its last import, and the rework list when
-- its staged rows are newer than the last rework import.
CREATE PROCEDURE proc_ManifestAutoUpdate(IN p_manifests BOOLEAN, IN p_reworks BOOLEAN)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_own_tx BOOLEAN DEFAULT (@@in_transaction = 0);
    DECLARE v_now DATETIME DEFAULT UTC_TIMESTAMP();
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF v_own_tx THEN ROLLBACK; END IF;
        RESIGNAL;
    END;
    IF v_own_tx THEN START TRANSACTION; END IF;

    IF p_manifests THEN
        DROP TEMPORARY TABLE IF EXISTS tmp_AutoUpdate_Dates;
        CREATE TEMPORARY TABLE tmp_AutoUpdate_Dates (manifest DATE NOT NULL PRIMARY KEY);
        INSERT INTO tmp_AutoUpdate_Dates (manifest)
            SELECT s.manifest
              FROM (SELECT manifest, MAX(updated_at) AS newest FROM minix_orders GROUP BY manifest) s
              LEFT JOIN manifests m ON m.manifest = s.manifest
             WHERE m.manifest IS NULL
                OR s.newest > GREATEST(COALESCE(m.csv_time, '1000-01-01'), COALESCE(m.minix_time, '1000-01-01'));

        INSERT IGNORE INTO manifests (manifest) SELECT manifest FROM tmp_AutoUpdate_Dates;
        INSERT INTO orders (manifest, `order`, type, minix_colours, status, removed)
            SELECT s.manifest, TRIM(s.`order`), TRIM(s.type), TRIM(s.colours),
                   IF(TRIM(s.status) = '', 'PLANNED', UPPER(REPLACE(TRIM(s.status), ' ', '_'))), 0
              FROM minix_orders s
              JOIN tmp_AutoUpdate_Dates d ON d.manifest = s.manifest
             WHERE TRIM(s.`order`) <> ''
            ON DUPLICATE KEY UPDATE
                type = VALUES(type),
                minix_colours = VALUES(minix_colours),
                status = IF(TRIM(s.status) = '', orders.status, VALUES(status)),
                removed = 0,
                updated_at = v_now;
        UPDATE orders o
          JOIN tmp_AutoUpdate_Dates d ON d.manifest = o.manifest
           SET o.removed = 1, o.updated_at = v_now
         WHERE o.removed = 0
           AND NOT EXISTS (SELECT 1 FROM minix_orders s
                            WHERE s.manifest = o.manifest AND TRIM(s.`order`) = o.`order`);
        UPDATE manifests m JOIN tmp_AutoUpdate_Dates d ON d.manifest = m.manifest SET m.minix_time = v_now;
        DROP TEMPORARY TABLE IF EXISTS tmp_AutoUpdate_Dates;
    END IF;

    IF p_reworks AND EXISTS (SELECT 1 FROM minix_reworks
                              WHERE updated_at > (SELECT GREATEST(COALESCE(MAX(csv_time), '1000-01-01'),
                                                                  COALESCE(MAX(minix_time), '1000-01-01'))
                                                    FROM reworks_sync)) THEN
        DELETE FROM reworks;
        -- Lines the parts cannot take (unknown, not nested, removed) are skipped.
        INSERT IGNORE INTO reworks (part_id)
            SELECT DISTINCT p.id
              FROM minix_reworks s
              JOIN orders o ON o.manifest = s.manifest AND o.`order` = TRIM(s.`order`)
              JOIN order_parts p ON p.order_id = o.id AND p.part = UPPER(TRIM(s.part))
             WHERE s.program_time IS NULL
               AND p.removed = 0
               AND EXISTS (SELECT 1 FROM nested_parts np WHERE np.part_id = p.id AND np.slab_ref <> 'NOT NESTED');
        INSERT INTO reworks_sync (id, minix_time) VALUES (1, v_now)
            ON DUPLICATE KEY UPDATE minix_time = v_now;
    END IF;

    IF v_own_tx THEN COMMIT; END IF;
END //

-- ---------------------------------------------------------------- reservations and the journal

-- Reserves (p_status true) or releases an order for editing.
-- MyError_1 already reserved by the same user, 2 in use by another user,
-- 3 not reserved (release), 4 unknown order status, 5 removed,
-- 6 dispatched, 7 produced.
CREATE PROCEDURE proc_ManifestActivity_Add_Project(IN p_manifest DATE, IN p_order VARCHAR(64),
                                                   IN p_user VARCHAR(100), IN p_status BOOLEAN)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_key DATE DEFAULT COALESCE(p_manifest, '1000-01-01');
    DECLARE v_removed TINYINT DEFAULT NULL;
    DECLARE v_state VARCHAR(32) DEFAULT NULL;

    SELECT removed, status INTO v_removed, v_state
      FROM orders WHERE manifest_key = v_key AND `order` = v_order;

    IF p_status THEN
        IF v_removed = 1 THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_5';
        END IF;
        IF v_state = 'DISPATCHED' THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_6';
        END IF;
        IF v_state = 'PRODUCED' THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_7';
        END IF;
        IF v_state IS NOT NULL AND v_state NOT IN ('NOT_IN_IFS', 'PLANNED', 'RELEASED', 'RESERVED') THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_4';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE manifest_key = v_key AND `order` = v_order AND user <> p_user) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE job = 'PROJECT' AND manifest_key = v_key AND `order` = v_order) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
        END IF;
        INSERT INTO manifest_activity (job, manifest, `order`, part, user)
            VALUES ('PROJECT', p_manifest, v_order, '', p_user);
    ELSE
        IF NOT EXISTS (SELECT 1 FROM manifest_activity
                        WHERE job = 'PROJECT' AND manifest_key = v_key AND `order` = v_order) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
        END IF;
        IF NOT EXISTS (SELECT 1 FROM manifest_activity
                        WHERE job = 'PROJECT' AND manifest_key = v_key AND `order` = v_order AND user = p_user) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
        END IF;
        DELETE FROM manifest_activity
         WHERE job = 'PROJECT' AND manifest_key = v_key AND `order` = v_order AND user = p_user;
    END IF;
END //

-- Reserves (p_status true) or releases one part for nesting.
-- MyError_0 already reserved by the same user (the part stays reserved),
-- 1 order not in the manifest, 2 part not in the order, 3 part reserved by
-- another user, 4 order open for editing by another user, 5 order removed,
-- 6 dispatched, 7 produced, 8 part removed.
CREATE PROCEDURE proc_ManifestActivity_Add_Nesting(IN p_manifest DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64),
                                                   IN p_user VARCHAR(100), IN p_status BOOLEAN)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_part VARCHAR(64) DEFAULT UPPER(TRIM(p_part));
    DECLARE v_key DATE DEFAULT COALESCE(p_manifest, '1000-01-01');
    DECLARE v_order_id INT UNSIGNED DEFAULT func_OrderId(p_manifest, p_order);
    DECLARE v_part_id INT UNSIGNED;

    IF NOT p_status THEN
        DELETE FROM manifest_activity
         WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part AND user = p_user;
    ELSE
        IF v_order_id IS NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
        END IF;
        SET v_part_id = func_PartId(v_order_id, v_part);
        IF v_part_id IS NULL THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part
                      AND user <> p_user) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE job = 'PROJECT' AND manifest_key = v_key AND `order` = v_order AND user <> p_user) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_4';
        END IF;
        IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND removed = 1) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_5';
        END IF;
        IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND status = 'DISPATCHED') THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_6';
        END IF;
        IF EXISTS (SELECT 1 FROM orders WHERE id = v_order_id AND status = 'PRODUCED') THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_7';
        END IF;
        IF EXISTS (SELECT 1 FROM order_parts WHERE id = v_part_id AND removed = 1) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_8';
        END IF;
        IF EXISTS (SELECT 1 FROM manifest_activity
                    WHERE job = 'NESTING' AND manifest_key = v_key AND `order` = v_order AND part = v_part) THEN
            SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_0';
        END IF;
        INSERT INTO manifest_activity (job, manifest, `order`, part, user)
            VALUES ('NESTING', p_manifest, v_order, v_part, p_user);
    END IF;
END //

CREATE PROCEDURE proc_ManifestActivity_RemoveUser(IN p_user VARCHAR(100))
    MODIFIES SQL DATA
BEGIN
    DELETE FROM manifest_activity WHERE user = p_user;
END //

-- ---------------------------------------------------------------- nested slabs and programs

-- Cancels a standing nested slab: its parts are freed (listed in
-- tmp_CancelledSlabParts) and kept as history; the slab and its program stay
-- recorded as cancelled. MyError_1 unknown slab, MyError_2 already
-- cancelled, MyError_3 the program is on the feeder or a line.
CREATE PROCEDURE proc_Nesting_CancelSlab(IN p_slab_id VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_slab VARCHAR(64) DEFAULT TRIM(p_slab_id);
    DECLARE v_own_tx BOOLEAN DEFAULT (@@in_transaction = 0);
    DECLARE v_now DATETIME DEFAULT UTC_TIMESTAMP();
    DECLARE EXIT HANDLER FOR SQLEXCEPTION
    BEGIN
        IF v_own_tx THEN ROLLBACK; END IF;
        RESIGNAL;
    END;

    DROP TEMPORARY TABLE IF EXISTS tmp_CancelledSlabParts;
    CREATE TEMPORARY TABLE tmp_CancelledSlabParts (
        `date`  DATE NULL,
        `order` VARCHAR(64) NOT NULL,
        part    VARCHAR(64) NOT NULL
    );

    IF v_slab IS NULL OR v_slab = '' OR v_slab = 'NOT NESTED'
       OR (NOT EXISTS (SELECT 1 FROM cutting_programs WHERE reference = v_slab)
           AND NOT EXISTS (SELECT 1 FROM nested_slabs WHERE reference = v_slab)
           AND NOT EXISTS (SELECT 1 FROM nested_parts WHERE slab_ref = v_slab)) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF EXISTS (SELECT 1 FROM cutting_programs WHERE reference = v_slab AND cancelled_at IS NOT NULL)
       OR EXISTS (SELECT 1 FROM nested_slabs WHERE reference = v_slab AND cancelled_at IS NOT NULL) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    IF EXISTS (SELECT 1 FROM cutting_programs WHERE reference = v_slab AND location <> 0) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
    END IF;

    IF v_own_tx THEN START TRANSACTION; END IF;
    INSERT INTO tmp_CancelledSlabParts (`date`, `order`, part)
        SELECT o.manifest, o.`order`, p.part
          FROM nested_parts np
          JOIN order_parts p ON p.id = np.part_id
          JOIN orders o ON o.id = p.order_id
         WHERE np.slab_ref = v_slab
         ORDER BY o.manifest_key, o.`order`, p.part;
    INSERT INTO cancelled_slab_parts (slab_ref, part_id, strip_set, cancelled_at)
        SELECT slab_ref, part_id, strip_set, v_now FROM nested_parts WHERE slab_ref = v_slab;
    DELETE FROM nested_parts WHERE slab_ref = v_slab;
    DELETE FROM stock_nested WHERE slab_ref = v_slab;
    UPDATE cutting_programs SET cancelled_at = v_now WHERE reference = v_slab;
    IF EXISTS (SELECT 1 FROM nested_slabs WHERE reference = v_slab) THEN
        UPDATE nested_slabs SET cancelled_at = v_now WHERE reference = v_slab;
    ELSE
        INSERT INTO nested_slabs (reference, created_at, cancelled_at) VALUES (v_slab, v_now, v_now);
    END IF;
    IF v_own_tx THEN COMMIT; END IF;
END //

-- Fills tmpTable_SlabsInfo (one row: the slab) and tmp_Table_Summary (one
-- row per part on the slab, stock pieces included) for a program.
CREATE PROCEDURE proc_ProgramInfo_Fill(IN p_program VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_ref VARCHAR(64) DEFAULT TRIM(p_program);

    DROP TEMPORARY TABLE IF EXISTS tmpTable_SlabsInfo;
    DROP TEMPORARY TABLE IF EXISTS tmp_Table_Summary;
    CREATE TEMPORARY TABLE tmpTable_SlabsInfo (
        reference VARCHAR(64) NOT NULL,
        sku       VARCHAR(32) NULL,
        lenght    DOUBLE NOT NULL,
        width     DOUBLE NOT NULL,
        thick     DOUBLE NOT NULL,
        labels    TEXT NULL
    );
    CREATE TEMPORARY TABLE tmp_Table_Summary (
        manifest    DATE NULL,
        `order`     VARCHAR(64) NOT NULL,
        part        VARCHAR(64) NOT NULL,
        ifs         VARCHAR(64) NOT NULL,
        sku         VARCHAR(32) NOT NULL,
        type        VARCHAR(32) NOT NULL,
        lenght      DOUBLE NOT NULL,
        width       DOUBLE NOT NULL,
        thick       DOUBLE NOT NULL,
        is_upstand  TINYINT(1) NOT NULL,
        strip_set   INT NOT NULL,
        rework      INT UNSIGNED NOT NULL,
        removed_qty INT UNSIGNED NOT NULL,
        ab_details  VARCHAR(255) NOT NULL,
        bc_details  VARCHAR(255) NOT NULL,
        cd_details  VARCHAR(255) NOT NULL,
        ad_details  VARCHAR(255) NOT NULL,
        zone        VARCHAR(32) NOT NULL,
        labels      TEXT NOT NULL,
        zpl_objects TEXT NOT NULL,
        path_full   VARCHAR(255) NOT NULL
    );

    INSERT INTO tmpTable_SlabsInfo (reference, sku, lenght, width, thick, labels)
        SELECT ns.reference, ns.sku, ns.lenght, ns.width, ns.thick, COALESCE(ns.labels, '')
          FROM nested_slabs ns
         WHERE ns.reference = v_ref AND ns.cancelled_at IS NULL;
    IF NOT EXISTS (SELECT 1 FROM tmpTable_SlabsInfo) THEN
        INSERT INTO tmpTable_SlabsInfo (reference, sku, lenght, width, thick, labels)
            SELECT cp.reference, cp.sku, s.lenght, s.width, s.thickness, ''
              FROM cutting_programs cp
              JOIN slabs s ON s.sku = cp.sku
             WHERE cp.reference = v_ref AND cp.cancelled_at IS NULL;
    END IF;

    INSERT INTO tmp_Table_Summary
        SELECT o.manifest, o.`order`, p.part, p.ifs, p.sku, p.type, p.lenght, p.width, p.thick,
               COALESCE(t.is_upstand, 0), np.strip_set,
               IF(r.part_id IS NOT NULL AND EXISTS (
                      SELECT 1 FROM nested_parts e
                       WHERE e.part_id = np.part_id AND e.slab_ref <> 'NOT NESTED' AND e.slab_ref <> np.slab_ref
                         AND (e.created_at < np.created_at OR (e.created_at = np.created_at AND e.id < np.id))), 1, 0),
               IF(p.removed = 1 OR o.removed = 1, 1, 0),
               COALESCE(p.ab_details, ''), COALESCE(p.bc_details, ''), COALESCE(p.cd_details, ''),
               COALESCE(p.ad_details, ''), COALESCE(p.zone, ''), COALESCE(np.positions, ''),
               COALESCE(p.zpl_objects, ''), COALESCE(np.full_path, '')
          FROM nested_parts np
          JOIN order_parts p ON p.id = np.part_id
          JOIN orders o ON o.id = p.order_id
          LEFT JOIN part_types t ON t.name = p.type
          LEFT JOIN reworks r ON r.part_id = p.id
         WHERE np.slab_ref = v_ref AND v_ref <> 'NOT NESTED'
         ORDER BY o.manifest_key, o.`order`, np.strip_set, p.part;
    INSERT INTO tmp_Table_Summary
        SELECT NULL, sn.group_name, sn.part, v.ifs, v.sku, 'STOCK', v.lenght, v.width, v.thick,
               0, -1, 0, 0,
               COALESCE(sp.ab_details, ''), COALESCE(sp.bc_details, ''), COALESCE(sp.cd_details, ''),
               COALESCE(sp.ad_details, ''), '', COALESCE(sn.positions, ''), '', COALESCE(sn.full_path, '')
          FROM stock_nested sn
          JOIN stock_part_variants v ON v.group_name = sn.group_name AND v.part = sn.part AND v.sku = sn.sku
          JOIN stock_parts sp ON sp.group_name = sn.group_name AND sp.part = sn.part
         WHERE sn.slab_ref = v_ref
         ORDER BY sn.group_name, sn.part;
END //

CREATE PROCEDURE proc_Feeder_ProgramInfo(IN p_program_id VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    CALL proc_ProgramInfo_Fill(p_program_id);
END //

CREATE PROCEDURE proc_Statistic_ProgramInfo(IN p_program_id VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    CALL proc_ProgramInfo_Fill(p_program_id);
END //

-- One row per manifest date and order of the parts on a program.
CREATE PROCEDURE proc_Feeder_Standing_ProgramInfo(IN p_prg_name VARCHAR(64))
    MODIFIES SQL DATA
BEGIN
    DROP TEMPORARY TABLE IF EXISTS tmp_Table_Summary;
    CREATE TEMPORARY TABLE tmp_Table_Summary (
        manifest DATE NULL,
        `order`  VARCHAR(64) NOT NULL,
        reworks  INT NOT NULL
    );
    INSERT INTO tmp_Table_Summary (manifest, `order`, reworks)
        SELECT o.manifest, o.`order`, CAST(SUM(r.part_id IS NOT NULL) AS SIGNED)
          FROM nested_parts np
          JOIN order_parts p ON p.id = np.part_id
          JOIN orders o ON o.id = p.order_id
          LEFT JOIN reworks r ON r.part_id = p.id
         WHERE np.slab_ref = TRIM(p_prg_name) AND np.slab_ref <> 'NOT NESTED'
         GROUP BY o.manifest_key, o.manifest, o.`order`
         ORDER BY o.manifest_key, o.`order`;
END //

-- Moves a program between locations (0 standing, 1 feeder, 2 a line).
-- MyError_1 unknown or cancelled program, MyError_2 not at the old
-- location, MyError_3 unknown location. A program put back among the
-- standing ones leaves its line.
CREATE PROCEDURE proc_Feeder_ChangeLocation(IN p_program VARCHAR(64), IN p_new_location INT, IN p_old_location INT)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_ref VARCHAR(64) DEFAULT TRIM(p_program);
    DECLARE v_location INT DEFAULT NULL;
    SELECT location INTO v_location FROM cutting_programs WHERE reference = v_ref AND cancelled_at IS NULL;
    IF v_location IS NULL THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF p_old_location IS NULL OR v_location <> p_old_location THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    IF p_new_location IS NULL OR p_new_location NOT IN (0, 1, 2) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_3';
    END IF;
    UPDATE cutting_programs
       SET location = p_new_location,
           line_id = IF(p_new_location = 0, 0, line_id),
           moved_at = UTC_TIMESTAMP()
     WHERE reference = v_ref;
    INSERT INTO program_moves (reference, from_location, to_location, line_id)
        SELECT reference, v_location, p_new_location, line_id FROM cutting_programs WHERE reference = v_ref;
END //

-- MyError_1 unknown or cancelled program, MyError_2 status other than
-- RELEASED or BLOCKED.
CREATE PROCEDURE proc_Feeder_ChangeStatus(IN p_program VARCHAR(64), IN p_new_status VARCHAR(16))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_ref VARCHAR(64) DEFAULT TRIM(p_program);
    DECLARE v_status VARCHAR(16) DEFAULT UPPER(TRIM(p_new_status));
    IF NOT EXISTS (SELECT 1 FROM cutting_programs WHERE reference = v_ref AND cancelled_at IS NULL) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF v_status IS NULL OR v_status NOT IN ('RELEASED', 'BLOCKED') THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_2';
    END IF;
    UPDATE cutting_programs SET status = v_status WHERE reference = v_ref;
END //

-- MyError_1 unknown or cancelled program. Line 0 is the feeder's heap.
CREATE PROCEDURE proc_Feeder_ChangeLine(IN p_program VARCHAR(64), IN p_new_lineid INT UNSIGNED)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_ref VARCHAR(64) DEFAULT TRIM(p_program);
    IF NOT EXISTS (SELECT 1 FROM cutting_programs WHERE reference = v_ref AND cancelled_at IS NULL) THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    UPDATE cutting_programs SET line_id = COALESCE(p_new_lineid, 0) WHERE reference = v_ref;
END //

-- Housekeeping at the feeder's start: programs that went to a line more
-- than 30 days before p_date are deleted (their nested slab stays recorded).
CREATE PROCEDURE proc_Feeder_RemoveOldPrograms(IN p_date DATE)
    MODIFIES SQL DATA
BEGIN
    DELETE FROM cutting_programs
     WHERE location = 2
       AND moved_at < DATE_SUB(COALESCE(p_date, UTC_DATE()), INTERVAL 30 DAY);
END //

DELIMITER ;
